#ifndef GAMEAPPIRATERSTATE_H
#define GAMEAPPIRATERSTATE_H

#include <lang/String.h>
#include <cstdint>

/**
 * What the rating prompt remembers between runs, kept as lines of name=value in the file
 * FILE_NAME of the application-data folder. Times are seconds since the Unix epoch; 0 is "never".
 */
class GameAppiraterState
{
public:
	static const char* const FILE_NAME;

	/** The version the other fields count for. */
	lang::String version;
	/** When the version was first used. */
	int64_t firstUseTime;
	/** Uses of the version so far. */
	int64_t uses;
	/** The user rated this version. */
	bool rated;
	/** The user declined to rate this version. */
	bool declined;
	/** When the user last asked to be reminded later. */
	int64_t reminderRequestTime;

	GameAppiraterState();

	/**
	 * A fresh record for the version, first used at the given time. Control characters in the
	 * version become spaces, as the saved text holds it.
	 */
	static GameAppiraterState startVersion(const lang::String& version, int64_t now);

	/** The record as text. Control characters in the version are written as spaces. */
	lang::String format() const;

	/**
	 * The record in the text. Unknown lines are ignored; a field that is missing, negative or not
	 * a number keeps its fresh value.
	 */
	static GameAppiraterState parse(const lang::String& text);

	/** The record saved in the application-data folder; a fresh one when there is none to read. */
	static GameAppiraterState load();

	/** Saves the record; false when it cannot be written (the old file then stays). */
	bool save() const;
};

#endif
