#ifndef LANG_ARRAY_H
#define LANG_ARRAY_H

#include <type_traits>

namespace lang
{

namespace array_detail
{

/** Element moves that cannot throw let the array shift and reset its elements in place. */
template <class T>
constexpr bool movesInPlace()
{
	return std::is_nothrow_move_assignable<T>::value;
}

} // array_detail

/**
 * Growable array holding its elements by value in one heap block. The block is one array
 * allocation whose slots are all constructed; operations only assign to slots, and a vacated
 * slot gets a default element at once (so a lang::Ptr there lets go of its object).
 * Growth takes the largest of the request, twice the capacity and the smallest count whose
 * bytes reach 32. The capacity never shrinks; copies are deep.
 *
 * Every operation gives the strong guarantee: when an element copy or an allocation throws, the
 * array is as it was (size, capacity and elements). Elements whose move assignment cannot throw
 * are shifted and reset in place; other element types get a new block for every change that
 * could fail half-way. A block that cannot be allocated raises lang::OutOfMemoryException.
 * T needs default construction, copy construction, copy assignment and destruction.
 */
template <class T>
class Array
{
public:
	Array() noexcept : m_a(nullptr), m_size(0), m_cap(0) {}
	Array(const Array& other);
	/** Takes other's block; other is left empty, without a block. */
	Array(Array&& other) noexcept;
	~Array() { delete[] m_a; }

	/** Resizes to other's size and assigns its elements in ascending order. */
	Array& operator=(const Array& other);

	/**
	 * Takes other's elements without ever lowering the capacity: other's block is taken (and
	 * the own one freed) only when the elements do not fit the own block; otherwise they are
	 * moved into it, or copied when their moves could throw. Other is left empty: with its block
	 * when its elements were moved out, without one otherwise.
	 */
	Array& operator=(Array&& other) noexcept(array_detail::movesInPlace<T>());

	/** Exchanges the blocks and sizes of two arrays. */
	void swap(Array& other) noexcept;

	/** New slots get a copy of fill, dropped slots a default element. */
	void resize(int n, const T& fill = T());

	/** Appends a copy of item (which may be an element of this array). */
	void add(const T& item);

	/** Inserts a copy of item before the element at index; index == size() appends. */
	void add(int index, const T& item);

	/** Removes the element at index; the later elements move down one place. */
	void remove(int index);

	int size() const { return m_size; }
	int capacity() const { return m_cap; }

	/** Unchecked access to slot i (0 <= i < size()). */
	T& operator[](int i) { return m_a[i]; }
	const T& operator[](int i) const { return m_a[i]; }

	/** The elements as a contiguous range (null while no block exists). */
	T* begin() { return m_a; }
	T* end() { return m_a + m_size; }
	const T* begin() const { return m_a; }
	const T* end() const { return m_a + m_size; }

private:
	T* m_a;
	int m_size;
	int m_cap;

	int grownCapacity(int request) const;
	template <class Fill>
	void rebuild(int capacity, int size, Fill fill);
	static T* newArray(int count);
};

} // lang

#include <lang/Array.inl>

#endif
