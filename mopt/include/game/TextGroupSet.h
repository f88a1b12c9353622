#ifndef GAME_TEXTGROUPSET_H
#define GAME_TEXTGROUPSET_H

#include <game/TextGroup.h>
#include <lang/Array.h>
#include <lang/HashTable.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace game
{

/**
 * One file of localised texts: its locale codes, and the text groups of the locales loaded so
 * far. Groups are read from the file on demand, one locale at a time; the word "ALL" stands for
 * every locale of the set when loading and releasing.
 */
class TextGroupSet : public lang::Object
{
public:
	/** Keeps the file name; reads nothing. */
	explicit TextGroupSet(const lang::String& fileName);
	~TextGroupSet() override;

	/** Reads the file's locale codes; a file without any leaves the list as it was. */
	void loadLocaleCodes();

	/**
	 * Reads the texts of a locale (or of every locale, for "ALL") and keeps them as the locale's
	 * group, replacing one loaded before. Returns the group (for "ALL" the first locale's), or
	 * null when the file holds no texts for the locale. The set keeps the only reference.
	 */
	TextGroup* loadTextGroup(const lang::String& locale);

	/** Drops the loaded group of a locale, or every group for "ALL". */
	void releaseTextGroup(const lang::String& locale);

	/** The loaded group of a locale. */
	TextGroup* getTextGroup(const lang::String& locale) const;

	/** Whether the file holds texts of the locale. */
	bool holdsLocale(const lang::String& locale) const { return indexOfLocale(locale) >= 0; }

	/** Whether the locale's group is loaded. */
	bool isLoaded(const lang::String& locale) const { return m_groups.containsKey(locale); }

	/** The file the set reads. */
	const lang::String& getFileName() const { return m_fileName; }

	/** The locale codes in file order; a code's position is its locale index. */
	const lang::Array<lang::String>& getLocaleCodes() const { return m_localeCodes; }

private:
	lang::Array<lang::String> m_localeCodes;
	lang::Hashtable<lang::String, lang::Ptr<TextGroup>, lang::Hash<lang::String>> m_groups;
	lang::String m_fileName;

	int indexOfLocale(const lang::String& locale) const;
	TextGroup* loadLocale(const lang::String& locale);

	TextGroupSet(const TextGroupSet&) = delete;
	TextGroupSet& operator=(const TextGroupSet&) = delete;
};

} // game

#endif
