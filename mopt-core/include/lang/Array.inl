// Inline definitions of lang::Array; included by lang/Array.h only.

#include <lang/NewOrThrow.h>
#include <limits.h>
#include <stddef.h>
#include <type_traits>
#include <utility>

namespace lang
{

namespace array_detail
{

template <class T>
using Transferred = typename std::conditional<movesInPlace<T>(), T&&, const T&>::type;

/** An element handed to a new block: moved when that cannot throw, else copied. */
template <class T>
Transferred<T> transfer(T& item) noexcept
{
	return static_cast<Transferred<T>>(item);
}

} // array_detail

template <class T>
Array<T>::Array(const Array& other) : m_a(nullptr), m_size(0), m_cap(0)
{
	*this = other;
}

template <class T>
Array<T>::Array(Array&& other) noexcept : m_a(other.m_a), m_size(other.m_size), m_cap(other.m_cap)
{
	other.m_a = nullptr;
	other.m_size = 0;
	other.m_cap = 0;
}

template <class T>
Array<T>& Array<T>::operator=(const Array& other)
{
	// Assigning an array to itself changes nothing: the size stays and so does every element.
	if (this == &other)
		return *this;
	if (std::is_nothrow_copy_assignable<T>::value)
	{
		// Only the growth can fail, and resize leaves the array as it was when it does.
		resize(other.m_size);
		for (int i = 0; i < m_size; ++i)
			m_a[i] = other.m_a[i];
		return *this;
	}
	const int capacity = other.m_size <= m_cap ? m_cap : grownCapacity(other.m_size);
	rebuild(capacity, other.m_size, [&](T* block) {
		for (int i = 0; i < other.m_size; ++i)
			block[i] = other.m_a[i];
	});
	return *this;
}

template <class T>
Array<T>& Array<T>::operator=(Array&& other) noexcept(array_detail::movesInPlace<T>())
{
	if (this == &other)
		return *this;
	if (other.m_size > m_cap)
	{
		// Only a larger block is taken: the capacity never decreases.
		Array taken(std::move(other));
		swap(taken);
		return *this;
	}
	if (!array_detail::movesInPlace<T>())
	{
		// Elements that cannot move without risk are copied, which leaves this array as it
		// was when a copy fails.
		*this = static_cast<const Array&>(other);
		Array dropped(std::move(other));
		return *this;
	}
	// The elements fit the own block: they move in, and the slots left over and other's
	// vacated slots get default elements.
	for (int i = 0; i < other.m_size; ++i)
		m_a[i] = std::move(other.m_a[i]);
	for (int i = other.m_size; i < m_size; ++i)
		m_a[i] = T();
	for (int i = 0; i < other.m_size; ++i)
		other.m_a[i] = T();
	m_size = other.m_size;
	other.m_size = 0;
	return *this;
}

template <class T>
void Array<T>::swap(Array& other) noexcept
{
	std::swap(m_a, other.m_a);
	std::swap(m_size, other.m_size);
	std::swap(m_cap, other.m_cap);
}

template <class T>
void Array<T>::resize(int n, const T& fill)
{
	// The copy comes first: fill may be an element of this array.
	T item(fill);
	// Compared unsigned (neither can be negative), so that resize(0) visibly never grows.
	const bool grows = static_cast<unsigned>(m_cap) < static_cast<unsigned>(n);
	if (grows || (!array_detail::movesInPlace<T>() && n != m_size))
	{
		const int capacity = grows ? grownCapacity(n) : m_cap;
		const int kept = n < m_size ? n : m_size;
		rebuild(capacity, n, [&](T* block) {
			// The copies that may fail come before the moves out of the old block.
			for (int i = kept; i < n; ++i)
				block[i] = item;
			for (int i = 0; i < kept; ++i)
				block[i] = array_detail::transfer(m_a[i]);
		});
		return;
	}
	// Locals let the compiler see that the stores do not alias the array's own fields,
	// so a fill of bytes becomes a block fill instead of a byte loop.
	T* const a = m_a;
	const int size = m_size;
	int i = size;
	try
	{
		for (; i < n; ++i)
			a[i] = item;
	}
	catch (...)
	{
		for (int j = size; j < i; ++j)
			a[j] = T();
		throw;
	}
	for (int j = n; j < size; ++j)
		a[j] = T();
	m_size = n;
}

template <class T>
void Array<T>::add(const T& item)
{
	// The copy comes first: item may be an element of this array.
	T copy(item);
	if (m_size < m_cap && array_detail::movesInPlace<T>())
	{
		m_a[m_size] = std::move(copy);
		++m_size;
		return;
	}
	const int capacity = m_size < m_cap ? m_cap : grownCapacity(m_size + 1);
	rebuild(capacity, m_size + 1, [&](T* block) {
		block[m_size] = array_detail::transfer(copy);
		for (int i = 0; i < m_size; ++i)
			block[i] = array_detail::transfer(m_a[i]);
	});
}

template <class T>
void Array<T>::add(int index, const T& item)
{
	T copy(item);
	if (m_size < m_cap && array_detail::movesInPlace<T>())
	{
		for (int j = m_size - 1; j >= index; --j)
			m_a[j + 1] = std::move(m_a[j]);
		m_a[index] = std::move(copy);
		++m_size;
		return;
	}
	const int capacity = m_size < m_cap ? m_cap : grownCapacity(m_size + 1);
	rebuild(capacity, m_size + 1, [&](T* block) {
		block[index] = array_detail::transfer(copy);
		for (int i = 0; i < index; ++i)
			block[i] = array_detail::transfer(m_a[i]);
		for (int i = index; i < m_size; ++i)
			block[i + 1] = array_detail::transfer(m_a[i]);
	});
}

template <class T>
void Array<T>::remove(int index)
{
	if (array_detail::movesInPlace<T>())
	{
		for (int j = index; j < m_size - 1; ++j)
			m_a[j] = std::move(m_a[j + 1]);
		--m_size;
		m_a[m_size] = T();
		return;
	}
	rebuild(m_cap, m_size - 1, [&](T* block) {
		for (int i = 0; i < index; ++i)
			block[i] = m_a[i];
		for (int i = index + 1; i < m_size; ++i)
			block[i - 1] = m_a[i];
	});
}

template <class T>
int Array<T>::grownCapacity(int request) const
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
	return capacity;
}

template <class T>
template <class Fill>
void Array<T>::rebuild(int capacity, int size, Fill fill)
{
	// The new state is built beside the old one, which stays untouched until it is complete
	// (moves out of the old block happen only where they cannot throw).
	T* block = capacity > 0 ? newArray(capacity) : nullptr;
	try
	{
		fill(block);
	}
	catch (...)
	{
		delete[] block;
		throw;
	}
	delete[] m_a;
	m_a = block;
	m_size = size;
	m_cap = capacity;
}

template <class T>
T* Array<T>::newArray(int count)
{
	return newArrayOrThrow<T>(static_cast<size_t>(count));
}

} // lang
