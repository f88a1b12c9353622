#ifndef TESTS_MATH_RANDOMSEQUENCE_H
#define TESTS_MATH_RANDOMSEQUENCE_H

#include <stdlib.h>
#include <vector>

// Seeds the C generator, records the draws that follow as unit values, and seeds it again so
// that the code under test sees the same draws.
class RandomSequence
{
public:
	explicit RandomSequence(unsigned seed, int count = 16) : m_seed(seed)
	{
		srand(seed);
		for (int i = 0; i < count; ++i)
			m_raw.push_back(rand());
		srand(seed);
	}

	float u(int i) const { return static_cast<float>(m_raw[i] * (1.0 / 2147483648.0)); }

	// How many draws have been made since construction (looks ahead without disturbing callers
	// that check it last).
	int drawsSoFar() const
	{
		int next = rand();
		for (size_t i = 0; i < m_raw.size(); ++i)
			if (m_raw[i] == next)
				return static_cast<int>(i);
		return -1;
	}

private:
	unsigned m_seed;
	std::vector<int> m_raw;
};

#endif
