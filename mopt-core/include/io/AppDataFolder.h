#ifndef IO_APPDATAFOLDER_H
#define IO_APPDATAFOLDER_H

#include <lang/String.h>

namespace io
{

/**
 * The per-user folder where an application keeps its own data files:
 * $XDG_DATA_HOME/<appName>/, or ~/.local/share/<appName>/ when XDG_DATA_HOME is unset or
 * not absolute. Ends in '/'. The folder is created when the first file is written into it.
 */
lang::String userAppDataFolder(const lang::String& appName);

} // io

#endif
