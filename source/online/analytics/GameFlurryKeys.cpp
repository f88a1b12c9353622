/*
 * Holds one program-wide key pair that set overwrites in place, so a reference from current()
 * shows later changes.
 */
#include <online/analytics/GameFlurryKeys.h>

namespace
{

GameFlurryKeys& installedKeys()
{
	static GameFlurryKeys keys;
	return keys;
}

} // namespace

const GameFlurryKeys& GameFlurryKeys::current() { return installedKeys(); }

void GameFlurryKeys::set(const GameFlurryKeys& keys) { installedKeys() = keys; }
