#ifndef CIPHERKEYS_H
#define CIPHERKEYS_H

#include <lang/Array.h>
#include <lang/String.h>

/**
 * The two fixed keys of the enciphered files, as a setting rather than constants inside the game
 * object: the data key, which deciphers the shipped script and level files, and the persistent-file
 * key, which enciphers the save files. The game object takes the keys in force when it is built.
 * The defaults are the values the data bundle and the save files of this build are enciphered
 * with; a start-up that knows other values installs them with set() before the game object
 * exists. Key bytes are never written to any log.
 */
class CipherKeys
{
public:
	enum
	{
		KEY_BYTES = 32
	};

	/** The keys in force: the defaults until set() replaces them. */
	static const CipherKeys& current();

	/** Installs keys for game objects built from now on. */
	static void set(const CipherKeys& keys);

	/** The build's default keys. */
	static CipherKeys defaults();

	/**
	 * Keys from 64 hexadecimal digits each (either case); false, leaving keys unchanged, for text of
	 * another length or with any other character.
	 */
	static bool fromHex(const lang::String& dataKeyHex, const lang::String& persistentKeyHex, CipherKeys& keys);

	lang::Array<unsigned char> dataKey;
	lang::Array<unsigned char> persistentKey;
};

#endif
