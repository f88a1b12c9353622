#ifndef LANG_HASHTABLE_H
#define LANG_HASHTABLE_H

#include <lang/Hash.h>
#include <lang/HashtablePair.h>
#include <lang/Object.h>

namespace lang
{

template <class K, class V> class HashtableIterator;

/** The capacity that follows n: 37, 67, 131, ..., 129403, then (n + 129403) | 1. */
int Hashtable_getLargerInt(int n);

/**
 * Separately chained hash map whose first pair per bucket lives in the bucket array.
 * Capacities come from Hashtable_getLargerInt, the load factor is 0.75, and a key's bucket is
 * (hash & 0x7fffffff) % capacity. Spare pairs (emptied heads, cleared pairs, spares left by
 * lookups of absent keys) are reused before anything is allocated. Iteration goes bucket by
 * bucket, and within a bucket from the head along the chain.
 * One thread at a time: even the const lookups may fill or link spare pairs.
 */
template <class K, class V, class H = Hash<K>>
class Hashtable : public Object
{
public:
	typedef HashtablePair<K, V> Pair;

	Hashtable() { defaults(); }
	Hashtable(const Hashtable& other);
	~Hashtable() override { destroy(); }

	/** The key's value, inserting the key with the default value when absent. */
	V& operator[](const K& key);

	/** The key's value, or the default value when the key is absent. */
	const V& get(const K& key) const;

	/** True when the table holds the key. Never allocates. */
	bool containsKey(const K& key) const;

	/** Removes the key's entry if there is one. */
	void remove(const K& key);

	/** Removes every entry, keeping all storage for reuse. */
	void clear();

	/** Makes this table a copy of other. */
	Hashtable& operator=(const Hashtable& other);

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

	void defaults();
	void grow();
	Pair* getPair(Pair* table, int cap, const K& key) const;
	Pair* allocateTable(int cap) const;
	void deallocateTable(Pair* table, int cap) const;
	static int bucketOf(const K& key, int cap) { return (H()(key) & 0x7fffffff) % cap; }
};

} // lang

#include <lang/HashtableIterator.h>
#include <lang/HashTable.inl>

#endif
