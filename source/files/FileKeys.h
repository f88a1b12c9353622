#ifndef FILEKEYS_H
#define FILEKEYS_H

#include <lang/Array.h>
#include <lang/String.h>

class CipherKeys;

/**
 * The three keys of a game's enciphered files, each CipherKeys::KEY_BYTES long: the data key of
 * the shipped script and level files, the persistent-file key of the save files, and the legacy
 * key of save files written before the persistent-file key was fixed.
 */
struct FileKeys
{
	lang::Array<unsigned char> dataKey;
	lang::Array<unsigned char> persistentKey;
	lang::Array<unsigned char> legacyPersistentKey;

	/**
	 * The keys of the cipher keys in force and the device's identifier: the legacy key is the
	 * identifier's bytes combined (exclusive or) with the data key, zero beyond the identifier.
	 */
	static FileKeys build(const CipherKeys& keys, const lang::String& deviceId);
};

#endif
