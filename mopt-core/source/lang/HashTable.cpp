#include <lang/HashTable.h>

namespace lang
{

int Hashtable_getLargerInt(int n)
{
	static const int s_primes[] = {37, 67, 131, 257, 521, 1031, 2053, 4099, 8209, 16411, 32771, 65543, 129403};
	for (int p : s_primes)
		if (p > n)
			return p;
	// Beyond the ladder capacities grow by 129403 at a time and are merely odd.
	return (n + 129403) | 1;
}

} // lang
