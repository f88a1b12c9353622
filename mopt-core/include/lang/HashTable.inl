// Inline definitions of lang::Hashtable; included by lang/HashTable.h only.

namespace lang
{

template <class K, class V, class H>
Hashtable<K, V, H>::Hashtable(const Hashtable& other) : Object()
{
	defaults();
	*this = other;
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
		grow();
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
	if (m_cap == 0)
		return m_defaultValue;
	// A hit is answered by a plain walk; an absent key then goes through getPair, which fills or
	// links the chain's spare pair exactly as a combined search would.
	for (const Pair* p = &m_table[bucketOf(key, m_cap)]; p; p = p->next)
		if (p->used && hashKeyEquals(p->key, key))
			return p->value;
	getPair(m_table, m_cap, key);
	return m_defaultValue;
}

template <class K, class V, class H>
bool Hashtable<K, V, H>::containsKey(const K& key) const
{
	if (m_size < 1)
		return false;
	for (const Pair* p = &m_table[bucketOf(key, m_cap)]; p; p = p->next)
		if (p->used && hashKeyEquals(p->key, key))
			return true;
	return false;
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
	if (this == &other)
		return *this;
	if (m_table)
		destroy();
	if (other.m_size < 1)
		return *this;

	Pair* table = allocateTable(other.m_cap);
	for (HashtableIterator<K, V> it(other); it.valid(); it.next())
	{
		Pair* pair = getPair(table, other.m_cap, it.key());
		pair->value = it.value();
		pair->used = true;
	}
	m_cap = other.m_cap;
	m_table = table;
	m_loadFactor = other.m_loadFactor;
	m_size = other.m_size;
	m_threshold = other.m_threshold;
	m_defaultValue = other.m_defaultValue;
	return *this;
}

template <class K, class V, class H>
void Hashtable<K, V, H>::destroy()
{
	if (m_table)
		deallocateTable(m_table, m_cap);
	defaults();
}

template <class K, class V, class H>
void Hashtable<K, V, H>::grow()
{
	int cap = Hashtable_getLargerInt(m_cap);
	Pair* table = allocateTable(cap);
	// Pairs arrive in the new buckets in iteration order; old chained pairs are freed as we go.
	for (int i = 0; i < m_cap; ++i)
	{
		Pair* head = &m_table[i];
		Pair* p = head;
		while (p)
		{
			Pair* next = p->next;
			if (p->used)
			{
				Pair* moved = getPair(table, cap, p->key);
				moved->value = p->value;
				moved->used = true;
			}
			p->next = nullptr;
			if (p != head)
				delete p;
			p = next;
		}
	}
	deallocateTable(m_table, m_cap);
	m_cap = cap;
	m_table = table;
	m_threshold = static_cast<int>(static_cast<float>(cap) * m_loadFactor);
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
	Pair* pair = new Pair;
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
	return new Pair[cap];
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
