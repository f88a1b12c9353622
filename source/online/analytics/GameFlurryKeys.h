#ifndef GAMEFLURRYKEYS_H
#define GAMEFLURRYKEYS_H

#include <lang/String.h>

/**
 * The analytics API keys, one per edition, as a setting of the build rather than constants in the
 * code. Both are empty until the start-up installs the values it was given with set(); the session
 * then starts without a key. Keys are never written to any log.
 */
class GameFlurryKeys
{
public:
	/** The keys in force. */
	static const GameFlurryKeys& current();

	/** Installs the keys for sessions started from now on. */
	static void set(const GameFlurryKeys& keys);

	/** The key of the edition: the lite key when the edition flag is on, else the full key. */
	const lang::String& forEdition(bool liteEdition) const { return liteEdition ? liteKey : fullKey; }

	lang::String fullKey;
	lang::String liteKey;
};

#endif
