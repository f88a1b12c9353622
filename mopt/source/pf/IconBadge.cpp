/*
 * Keeps one badge number for the whole process and never lets it fall below zero.
 */
#include <pf/IconBadge.h>

namespace pf
{

namespace
{

int s_number = 0;

} // namespace

int IconBadge::number() { return s_number; }

void IconBadge::setNumber(int number) { s_number = number > 0 ? number : 0; }

void IconBadge::decrement()
{
	if (s_number > 0)
		--s_number;
}

} // pf
