// Inline definitions of lang::Array; included by lang/Array.h only.

#include <lang/throwError.h>
#include <limits.h>
#include <new>
#include <stddef.h>

namespace lang
{

template <class T>
Array<T>::Array(const Array& other) : m_a(nullptr), m_size(0), m_cap(0)
{
	*this = other;
}

template <class T>
Array<T>& Array<T>::operator=(const Array& other)
{
	// No self-test needed: the size stays and each element is assigned to itself.
	resize(other.m_size);
	for (int i = 0; i < m_size; ++i)
		m_a[i] = other.m_a[i];
	return *this;
}

template <class T>
void Array<T>::resize(int n, const T& fill)
{
	T item(fill);
	if (m_cap < n)
		setNewCapacity(n);
	// Locals let the compiler see that the stores do not alias the array's own fields,
	// so a fill of bytes becomes a block fill instead of a byte loop.
	T* const a = m_a;
	const int size = m_size;
	for (int i = size; i < n; ++i)
		a[i] = item;
	for (int i = n; i < size; ++i)
		a[i] = T();
	m_size = n;
}

template <class T>
void Array<T>::add(const T& item)
{
	T copy(item);
	if (m_size >= m_cap)
		setNewCapacity(m_size + 1);
	++m_size;
	m_a[m_size - 1] = copy;
}

template <class T>
void Array<T>::add(int index, const T& item)
{
	T copy(item);
	resize(m_size + 1);
	for (int j = m_size - 2; j >= index; --j)
		m_a[j + 1] = m_a[j];
	m_a[index] = copy;
}

template <class T>
void Array<T>::remove(int index)
{
	for (int j = index; j < m_size - 1; ++j)
		m_a[j] = m_a[j + 1];
	--m_size;
	m_a[m_size] = T();
}

template <class T>
void Array<T>::setNewCapacity(int request)
{
	// Small arrays jump straight to the least capacity whose bytes reach 32.
	const size_t leastCapacity = (32 + sizeof(T) - 1) / sizeof(T);
	size_t step = 2 * static_cast<size_t>(m_cap);
	if (step * sizeof(T) < 32)
		step = leastCapacity;
	if (step > static_cast<size_t>(INT_MAX))
		step = INT_MAX;
	int capacity = request;
	if (static_cast<size_t>(capacity) < step)
		capacity = static_cast<int>(step);

	T* block = newArray(capacity); // throws before anything has changed
	for (int i = 0; i < m_size; ++i)
	{
		block[i] = m_a[i];
		m_a[i] = T();
	}
	delete[] m_a;
	m_a = block;
	m_cap = capacity;
}

template <class T>
T* Array<T>::newArray(int count)
{
	T* block = new (std::nothrow) T[count];
	if (!block)
		throw_OutOfMemoryException();
	return block;
}

} // lang
