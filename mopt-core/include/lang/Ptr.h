#ifndef LANG_PTR_H
#define LANG_PTR_H

#include <lang/Object.h>

namespace lang
{

/**
 * Intrusive smart pointer to a lang::Object. Copying adds one to the object's count,
 * releasing subtracts one and deletes the object when the count reaches 0.
 * Not thread-safe: two threads sharing objects must hold a common lock while copying/releasing.
 */
template <class T>
class Ptr
{
public:
	Ptr() : m_o(nullptr) {}

	Ptr(T* o) : m_o(o)
	{
		if (m_o)
			static_cast<Object*>(m_o)->addReference();
	}

	Ptr(const Ptr<T>& other) : m_o(other.m_o)
	{
		if (m_o)
			static_cast<Object*>(m_o)->addReference();
	}

	/** A pointer to a derived class converts to a pointer to its base. */
	template <class U>
	Ptr(const Ptr<U>& other) : m_o(other.ptr())
	{
		if (m_o)
			static_cast<Object*>(m_o)->addReference();
	}

	~Ptr()
	{
		if (m_o)
			static_cast<Object*>(m_o)->release();
	}

	/** Takes the new object before letting go of the old one, so self-assignment is harmless. */
	Ptr<T>& operator=(T* o)
	{
		if (o)
			static_cast<Object*>(o)->addReference();
		if (m_o)
			static_cast<Object*>(m_o)->release();
		m_o = o;
		return *this;
	}

	Ptr<T>& operator=(const Ptr<T>& other) { return *this = other.m_o; }

	template <class U>
	Ptr<T>& operator=(const Ptr<U>& other) { return *this = other.ptr(); }

	T* operator->() const { return m_o; }
	T& operator*() const { return *m_o; }
	operator T*() const { return m_o; }
	T* ptr() const { return m_o; }

private:
	T* m_o;
};

} // lang

#endif
