#ifndef LANG_OBJECT_H
#define LANG_OBJECT_H

namespace lang
{

template <class T>
class Ptr;

/**
 * Base of every reference-counted class. The count is the number of lang::Ptr values that
 * hold the object; it is never copied with the object and only lang::Ptr changes it.
 * The count is a plain int (no atomics): objects shared between threads need an outside lock.
 */
class Object
{
public:
	Object() : m_refs(0) {}
	Object(const Object&) : m_refs(0) {}
	virtual ~Object();

	/** Assignment copies no count: each object keeps its own holders. */
	Object& operator=(const Object&) { return *this; }

	/** Number of lang::Ptr values holding this object. */
	int referenceCount() const { return m_refs; }

private:
	template <class T>
	friend class Ptr;

	/** Called by lang::Ptr when it takes the object. */
	void addReference() { ++m_refs; }

	/** Called by lang::Ptr when it lets go; deletes the object when the last holder is gone. */
	void release()
	{
		if (--m_refs == 0)
			delete this;
	}

	int m_refs;
};

} // lang

#endif
