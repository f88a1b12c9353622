#ifndef IO_LINKSBELOW_H
#define IO_LINKSBELOW_H

#include <lang/String.h>

namespace io
{

/**
 * Whether name below folder passes through a symbolic link that is there now: one of its folders
 * below folder, or name itself, is a link. folder itself may be one. The writers that keep their
 * files inside a folder never follow such a link, for it may lead anywhere. name is taken as it
 * is written ('/' separators, steps resolved); a missing step ends the search.
 */
bool passesThroughLink(const lang::String& folder, const lang::String& name);

} // io

#endif
