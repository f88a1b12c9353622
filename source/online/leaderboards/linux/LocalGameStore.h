#ifndef LINUX_LOCALGAMESTORE_H
#define LINUX_LOCALGAMESTORE_H

#include <lang/String.h>
#include <cstdint>
#include <map>
#include <string>

/**
 * The local player's results, kept in the file FILE_NAME of the application-data folder: the
 * best score per leaderboard category and the progress per achievement, one "score" or
 * "achievement" line each with an escaped name and a number. Saves replace the file whole, so a
 * failed save leaves the old file as it was.
 */
class LocalGameStore
{
public:
	static const char* const FILE_NAME;

	/** Best score by category. */
	std::map<std::string, int64_t> scores;
	/** Percent complete (0 to 100) by achievement id. */
	std::map<std::string, double> achievements;

	/** The text of the file. */
	std::string format() const;

	/**
	 * The store in the text. Lines that are not well formed, numbers out of range and names
	 * that repeat an earlier line's are ignored.
	 */
	static LocalGameStore parse(const std::string& text);

	/** The saved store; an empty one when there is none to read. */
	static LocalGameStore load();

	/** Saves the store; false when it cannot be written (the old file then stays). */
	bool save() const;
};

#endif
