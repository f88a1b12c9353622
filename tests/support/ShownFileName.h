#ifndef TESTS_SUPPORT_SHOWNFILENAME_H
#define TESTS_SUPPORT_SHOWNFILENAME_H

#include <string>

/**
 * A file name as the streams' open failures show it: whole up to 128 bytes, else "... " and its
 * last 124 bytes. Expected messages about scratch files go through this, so that they hold
 * wherever the checkout (and so the scratch folder) lives.
 */
inline std::string shownFileName(const std::string& name)
{
	const size_t maxShown = 128;
	const size_t tail = 124;
	if (name.size() <= maxShown)
		return name;
	return "... " + name.substr(name.size() - tail);
}

#endif
