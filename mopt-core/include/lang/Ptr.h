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

	Ptr(T* o) noexcept : m_o(o)
	{
		if (m_o)
			static_cast<Object*>(m_o)->addReference();
	}

	Ptr(const Ptr<T>& other) noexcept : m_o(other.m_o)
	{
		if (m_o)
			static_cast<Object*>(m_o)->addReference();
	}

	/** Takes other's reference; other is left null. */
	Ptr(Ptr<T>&& other) noexcept : m_o(other.m_o) { other.m_o = nullptr; }

	/** A pointer to a derived class converts to a pointer to its base. */
	template <class U>
	Ptr(const Ptr<U>& other) noexcept : m_o(other.ptr())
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
	Ptr<T>& operator=(T* o) noexcept
	{
		if (o)
			static_cast<Object*>(o)->addReference();
		if (m_o)
			static_cast<Object*>(m_o)->release();
		m_o = o;
		return *this;
	}

	Ptr<T>& operator=(const Ptr<T>& other) noexcept { return *this = other.m_o; }

	/** Takes other's reference and lets go of its own; other is left null. */
	Ptr<T>& operator=(Ptr<T>&& other) noexcept
	{
		if (this != &other)
		{
			T* old = m_o;
			m_o = other.m_o;
			other.m_o = nullptr;
			if (old)
				static_cast<Object*>(old)->release();
		}
		return *this;
	}

	template <class U>
	Ptr<T>& operator=(const Ptr<U>& other) noexcept
	{
		return *this = other.ptr();
	}

	T* operator->() const { return m_o; }
	T& operator*() const { return *m_o; }
	operator T*() const { return m_o; }
	T* ptr() const { return m_o; }

private:
	T* m_o;
};

} // lang

#endif
