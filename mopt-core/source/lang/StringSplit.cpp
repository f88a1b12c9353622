#include <lang/Array.h>
#include <lang/String.h>

namespace lang
{

Array<String> String::split(const String& separator) const
{
	// Occurrences do not overlap and empty pieces are kept, so there is always one piece more
	// than there are separators.
	Array<String> pieces;
	String piece;
	int start = 0;
	int p = indexOf(separator, start);
	while (p != -1)
	{
		piece.assign(*this, start, static_cast<unsigned>(p - start));
		pieces.add(piece);
		start = p + separator.length();
		p = indexOf(separator, start);
	}
	piece.assign(*this, start);
	pieces.add(piece);
	return pieces;
}

} // lang
