#ifndef LANG_HASHTABLEITERATOR_H
#define LANG_HASHTABLEITERATOR_H

#include <lang/HashtablePair.h>

namespace lang
{

template <class K, class V, class H>
class Hashtable;

/**
 * Walks the used pairs of one table: buckets in ascending order, each from its head along the
 * chain. The table must not change while an iterator walks it.
 */
template <class K, class V>
class HashtableIterator
{
public:
	template <class H>
	explicit HashtableIterator(const Hashtable<K, V, H>& table) :
		m_table(table.m_table), m_last(table.m_cap - 1), m_bucket(-1), m_pair(nullptr)
	{
		advance();
	}

	/** True while the iterator stands on a pair. */
	bool valid() const { return m_pair != nullptr; }

	const K& key() const { return m_pair->key; }
	V& value() const { return m_pair->value; }

	/** Moves to the following used pair, or to the end. */
	void next() { advance(); }

private:
	HashtablePair<K, V>* m_table;
	int m_last;
	int m_bucket;
	HashtablePair<K, V>* m_pair;

	void advance()
	{
		for (;;)
		{
			if (m_pair && m_pair->next)
			{
				m_pair = m_pair->next;
				if (m_pair->used)
					return;
				continue;
			}
			if (m_bucket >= m_last)
			{
				m_pair = nullptr;
				return;
			}
			++m_bucket;
			m_pair = &m_table[m_bucket];
			if (m_pair->used)
				return;
		}
	}
};

} // lang

#endif
