// What the demo's tests read of the shipped (enciphered) scripts of its data folder.
#ifndef TESTS_DEMO_SHIPPEDSCRIPTS_H
#define TESTS_DEMO_SHIPPEDSCRIPTS_H

#include <string>
#include <vector>

namespace demotest
{

/** The text of a shipped script or level: deciphered with the data key, entry 0 of its 7z archive. */
std::string shippedText(const std::string& path);

/** Writes text as the game's tools ship a script or level: a 7z archive enciphered with the data key. */
void ship(const std::string& path, const std::string& text);

/** The keys of levelList in the data folder's scripts/loadlist.lua, in the order they are played. */
std::vector<std::string> levelKeys(const std::string& data);

} // namespace demotest

#endif
