#include <gr/ContextObject.h>

namespace gr
{

ContextObject::~ContextObject() {}

void ContextObject::lock(LockType) {}

void ContextObject::unlock() {}

ContextObject::LockType ContextObject::locked() const { return LOCK_READWRITE; }

ContextObject::Lock::Lock(ContextObject* object, LockType type) : m_object(object) { m_object->lock(type); }

ContextObject::Lock::~Lock()
{
	// Unlock while our reference still keeps the object alive; the Ptr releases it afterwards.
	if (m_object)
		m_object->unlock();
}

} // gr
