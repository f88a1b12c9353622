#ifndef PF_ICONBADGE_H
#define PF_ICONBADGE_H

namespace pf
{

/**
 * The number shown on the application's icon. This desktop has no icon badge of its own, so the
 * number is kept in the process for the code that reads and lowers it.
 */
class IconBadge
{
public:
	static int number();
	/** Negative numbers are stored as 0. */
	static void setNumber(int number);
	/** Lowers the number by one when it is above zero. */
	static void decrement();
};

} // pf

#endif
