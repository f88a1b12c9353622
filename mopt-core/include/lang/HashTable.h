#ifndef LANG_HASHTABLE_H
#define LANG_HASHTABLE_H

#include <lang/Hash.h>
#include <lang/HashtablePair.h>
#include <lang/Object.h>
#include <type_traits>

namespace lang
{

template <class K, class V>
class HashtableIterator;

/** The capacity that follows n: 37, 67, 131, ..., 129403, then (n + 129403) | 1. */
int Hashtable_getLargerInt(int n);

/**
 * Separately chained hash map whose first pair per bucket lives in the bucket array.
 * Capacities come from Hashtable_getLargerInt, the load factor is 0.75, and a key's bucket is
 * (hash & 0x7fffffff) % capacity. Spare pairs (emptied heads, cleared pairs) are reused before
 * anything is allocated. Iteration goes bucket by bucket, and within a bucket from the head
 * along the chain.
 *
 * Insertion, growth and copying give the strong guarantee: when a key or value copy or an
 * allocation throws, the table is as it was (growth builds the new bucket array beside the old
 * one and swaps only when it is complete). A block that cannot be allocated raises
 * lang::OutOfMemoryException. The const operations neither allocate nor write, but the table
 * has no lock: one thread at a time changes it.
 */
template <class K, class V, class H = Hash<K>>
class Hashtable : public Object
{
public:
	typedef HashtablePair<K, V> Pair;

	Hashtable() { defaults(); }
	Hashtable(const Hashtable& other);
	/** Takes other's storage; other is left empty, as a new table. */
	Hashtable(Hashtable&& other) noexcept(std::is_nothrow_default_constructible<V>::value);
	/** Frees all storage (without the resets of destroy, which could throw). */
	~Hashtable() override
	{
		if (m_table)
			deallocateTable(m_table, m_cap);
	}

	/** The key's value, inserting the key with the default value when absent. */
	V& operator[](const K& key);

	/** The key's value, or the default value when the key is absent. Never allocates. */
	const V& get(const K& key) const;

	/** True when the table holds the key. Never allocates. */
	bool containsKey(const K& key) const;

	/** Removes the key's entry if there is one. */
	void remove(const K& key);

	/** Removes every entry, keeping all storage for reuse. */
	void clear();

	/** Makes this table a copy of other. */
	Hashtable& operator=(const Hashtable& other);

	/** Takes other's storage and frees its own; other is left empty, as a new table. */
	Hashtable& operator=(Hashtable&& other) noexcept;

	/** Exchanges the storage and entries of two tables. */
	void swap(Hashtable& other) noexcept;

	/** Frees all storage; the table is empty and usable again. */
	void destroy();

	int size() const { return m_size; }
	int capacity() const { return m_cap; }
	int threshold() const { return m_threshold; }

private:
	friend class HashtableIterator<K, V>;

	int m_cap;
	Pair* m_table;
	float m_loadFactor;
	int m_size;
	int m_threshold;
	V m_defaultValue;

	class Buckets;

	void defaults();
	Pair* getPair(Pair* table, int cap, const K& key) const;
	const Pair* findPair(const K& key) const;
	void copyEntries(Buckets& to) const;
	void takeBuckets(Buckets& from);
	Pair* allocateTable(int cap) const;
	void deallocateTable(Pair* table, int cap) const;
	static int bucketOf(const K& key, int cap) { return (H()(key) & 0x7fffffff) % cap; }
};

} // lang

#include <lang/HashtableIterator.h>
#include <lang/HashTable.inl>

#endif
