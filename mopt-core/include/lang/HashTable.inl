// Inline definitions of lang::Hashtable; included by lang/HashTable.h only.

#include <lang/NewOrThrow.h>
#include <utility>

namespace lang
{

/** A bucket array under construction: freed with its chains unless a table takes it over. */
template <class K, class V, class H>
class Hashtable<K, V, H>::Buckets
{
public:
	Buckets(const Hashtable& owner, int capacity) :
		table(owner.allocateTable(capacity)), cap(capacity), m_owner(owner)
	{
	}

	~Buckets()
	{
		if (table != nullptr)
			m_owner.deallocateTable(table, cap);
	}

	Pair* table;
	int cap;

private:
	const Hashtable& m_owner;

	Buckets(const Buckets&) = delete;
	Buckets& operator=(const Buckets&) = delete;
};

template <class K, class V, class H>
Hashtable<K, V, H>::Hashtable(const Hashtable& other) : Object()
{
	defaults();
	if (other.m_size < 1)
		return;
	Buckets copy(*this, other.m_cap);
	other.copyEntries(copy);
	takeBuckets(copy);
	m_loadFactor = other.m_loadFactor;
	m_size = other.m_size;
	m_threshold = other.m_threshold;
}

template <class K, class V, class H>
Hashtable<K, V, H>::Hashtable(Hashtable&& other) noexcept(std::is_nothrow_default_constructible<V>::value) :
	Object(), m_cap(0), m_table(nullptr), m_loadFactor(0.75f), m_size(0), m_threshold(0), m_defaultValue()
{
	swap(other);
}

template <class K, class V, class H>
void Hashtable<K, V, H>::defaults()
{
	m_cap = 0;
	m_table = nullptr;
	m_loadFactor = 0.75f;
	m_size = 0;
	m_threshold = 0;
	m_defaultValue = V();
}

template <class K, class V, class H>
V& Hashtable<K, V, H>::operator[](const K& key)
{
	// The test comes before the search, so it fires even when the key is present.
	if (m_size + 1 >= m_threshold)
	{
		// The key's pair is found or made in the grown array before that array replaces the
		// old one, so a failure anywhere leaves the table as it was.
		Buckets grown(*this, Hashtable_getLargerInt(m_cap));
		copyEntries(grown);
		Pair* pair = getPair(grown.table, grown.cap, key);
		takeBuckets(grown);
		if (!pair->used)
		{
			pair->used = true;
			++m_size;
		}
		return pair->value;
	}
	Pair* pair = getPair(m_table, m_cap, key);
	if (!pair->used)
	{
		pair->used = true;
		++m_size;
	}
	return pair->value;
}

template <class K, class V, class H>
const V& Hashtable<K, V, H>::get(const K& key) const
{
	const Pair* pair = findPair(key);
	return pair != nullptr ? pair->value : m_defaultValue;
}

template <class K, class V, class H>
bool Hashtable<K, V, H>::containsKey(const K& key) const
{
	if (m_size < 1)
		return false;
	return findPair(key) != nullptr;
}

template <class K, class V, class H>
const typename Hashtable<K, V, H>::Pair* Hashtable<K, V, H>::findPair(const K& key) const
{
	if (m_cap == 0)
		return nullptr;
	for (const Pair* p = &m_table[bucketOf(key, m_cap)]; p; p = p->next)
		if (p->used && hashKeyEquals(p->key, key))
			return p;
	return nullptr;
}

template <class K, class V, class H>
void Hashtable<K, V, H>::remove(const K& key)
{
	if (m_cap == 0)
		return;
	Pair* head = &m_table[bucketOf(key, m_cap)];
	Pair* prev = nullptr;
	for (Pair* p = head; p; prev = p, p = p->next)
	{
		if (p->used && hashKeyEquals(p->key, key))
		{
			p->used = false;
			p->value = V();
			p->key = K();
			--m_size;
			// A head stays in place as a spare; a chained pair is unlinked and freed.
			if (p != head)
			{
				prev->next = p->next;
				delete p;
			}
			return;
		}
	}
}

template <class K, class V, class H>
void Hashtable<K, V, H>::clear()
{
	for (int i = 0; i < m_cap; ++i)
		for (Pair* p = &m_table[i]; p; p = p->next)
			if (p->used)
			{
				p->used = false;
				p->key = K();
				p->value = V();
				--m_size;
			}
}

template <class K, class V, class H>
Hashtable<K, V, H>& Hashtable<K, V, H>::operator=(const Hashtable& other)
{
	// The copy is made aside and then exchanged, so a failing copy leaves this table as it was.
	if (this != &other)
	{
		Hashtable copy(other);
		swap(copy);
	}
	return *this;
}

template <class K, class V, class H>
Hashtable<K, V, H>& Hashtable<K, V, H>::operator=(Hashtable&& other) noexcept
{
	if (this != &other)
	{
		Hashtable taken(std::move(other));
		swap(taken);
	}
	return *this;
}

template <class K, class V, class H>
void Hashtable<K, V, H>::swap(Hashtable& other) noexcept
{
	// The default values stay: every table's is the value type's default.
	std::swap(m_cap, other.m_cap);
	std::swap(m_table, other.m_table);
	std::swap(m_loadFactor, other.m_loadFactor);
	std::swap(m_size, other.m_size);
	std::swap(m_threshold, other.m_threshold);
}

template <class K, class V, class H>
void Hashtable<K, V, H>::destroy()
{
	if (m_table)
		deallocateTable(m_table, m_cap);
	defaults();
}

template <class K, class V, class H>
void Hashtable<K, V, H>::copyEntries(Buckets& to) const
{
	// Pairs arrive in the new buckets in iteration order; this table is only read.
	for (int i = 0; i < m_cap; ++i)
		for (const Pair* p = &m_table[i]; p; p = p->next)
			if (p->used)
			{
				Pair* copy = getPair(to.table, to.cap, p->key);
				copy->value = p->value;
				copy->used = true;
			}
}

template <class K, class V, class H>
void Hashtable<K, V, H>::takeBuckets(Buckets& from)
{
	// The old array goes to from, which frees it.
	std::swap(m_table, from.table);
	std::swap(m_cap, from.cap);
	m_threshold = static_cast<int>(static_cast<float>(m_cap) * m_loadFactor);
}

template <class K, class V, class H>
typename Hashtable<K, V, H>::Pair* Hashtable<K, V, H>::getPair(Pair* table, int cap,
	const K& key) const
{
	Pair* head = &table[bucketOf(key, cap)];
	Pair* spare = nullptr;
	for (Pair* p = head; p; p = p->next)
	{
		if (!p->used)
			spare = p; // the last spare in chain order wins
		else if (hashKeyEquals(p->key, key))
			return p;
	}
	if (spare)
	{
		spare->key = key;
		spare->value = m_defaultValue;
		return spare;
	}
	// Fill the new pair before linking it, so a failing copy leaves the chain untouched.
	Pair* pair = newOrThrow<Pair>();
	try
	{
		pair->key = key;
		pair->value = m_defaultValue;
	}
	catch (...)
	{
		delete pair;
		throw;
	}
	pair->next = head->next;
	head->next = pair;
	return pair;
}

template <class K, class V, class H>
typename Hashtable<K, V, H>::Pair* Hashtable<K, V, H>::allocateTable(int cap) const
{
	return newArrayOrThrow<Pair>(static_cast<size_t>(cap));
}

template <class K, class V, class H>
void Hashtable<K, V, H>::deallocateTable(Pair* table, int cap) const
{
	for (int i = 0; i < cap; ++i)
	{
		Pair* p = table[i].next;
		while (p)
		{
			Pair* next = p->next;
			delete p;
			p = next;
		}
	}
	delete[] table;
}

} // lang
