#ifndef GR_CONTEXTOBJECT_H
#define GR_CONTEXTOBJECT_H

#include <lang/Object.h>
#include <lang/Ptr.h>

namespace gr
{

/** Base of every device object a rendering context creates. */
class ContextObject : public lang::Object
{
public:
	/** The kind of a device object (3 is given to no class). */
	enum ClassId : int
	{
		CLASSID_PRIMITIVE = 0,
		CLASSID_SHADER = 1,
		CLASSID_TEXTURE = 2,
		CLASSID_PALETTE = 4,
		CLASSID_IMAGE = 5
	};

	/** What the holder of a lock will do with the contents (a bit set). */
	enum LockType : int
	{
		LOCK_READ = 1,
		LOCK_WRITE = 2,
		LOCK_READWRITE = 3
	};

	/** Holds one counted reference and the object's lock for a scope: unlocks, then releases. */
	class Lock
	{
	public:
		/** The object must not be null. */
		Lock(ContextObject* object, LockType type);
		~Lock();

		Lock(const Lock&) = delete;
		Lock& operator=(const Lock&) = delete;

	private:
		lang::Ptr<ContextObject> m_object;
	};

	explicit ContextObject(ClassId classId) : m_classId(classId) {}
	~ContextObject() override;

	/** Base does nothing; a device mirror may prepare for the access. */
	virtual void lock(LockType type);
	/** Base does nothing; a device mirror uploads written contents here. */
	virtual void unlock();
	/** Always LOCK_READWRITE. */
	virtual LockType locked() const;

	ClassId classId() const { return m_classId; }

private:
	ClassId m_classId;
};

} // gr

#endif
