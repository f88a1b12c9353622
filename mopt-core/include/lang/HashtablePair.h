#ifndef LANG_HASHTABLEPAIR_H
#define LANG_HASHTABLEPAIR_H

namespace lang
{

/**
 * One slot of a lang::Hashtable: key, value, the link to the next pair of the same bucket and
 * a used flag. A pair that is not used is a spare: its key and value mean nothing.
 */
template <class K, class V>
class HashtablePair
{
public:
	K key;
	V value;
	HashtablePair* next;
	bool used;

	HashtablePair() : key(), value(), next(nullptr), used(false) {}
};

} // lang

#endif
