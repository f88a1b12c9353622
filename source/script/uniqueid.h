#ifndef UNIQUEID_H
#define UNIQUEID_H

#include <lang/String.h>

/**
 * The device's unique identifier as the platform reports it (UTF-8); empty when it reports
 * none. On this platform it is the identifier made once per installation and kept in the
 * application-data folder, so it stays the same from run to run.
 */
lang::String getUniqueID();

#endif
