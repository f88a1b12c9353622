#ifndef GAME_RESOURCES_H
#define GAME_RESOURCES_H

#include <audio/AudioClip.h>
#include <audio/AudioConfiguration.h>
#include <audio/AudioInput.h>
#include <audio/AudioOutput.h>
#include <game/Anchor.h>
#include <game/CompoSprite.h>
#include <game/CompoSpriteSet.h>
#include <game/IFont.h>
#include <game/Sprite.h>
#include <game/SpriteProvider.h>
#include <game/SpriteSheet.h>
#include <game/TextGroupSet.h>
#include <gr/Rect.h>
#include <io/PathName.h>
#include <lang/Array.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace gr
{
class Context;
}

namespace game
{

/**
 * The registry of the game's presentation resources: sprite sheets, composite sprite sets,
 * fonts and text group sets (each kept under the base name of its file), audio clips (under the
 * name the caller gives), and every single sprite and composite sprite under its own name. It
 * also holds the audio output and input, the current font and locale and the 2D clip rectangle.
 *
 * Lookups of names that are not loaded never throw; they answer null, 0, false, -1 or nothing.
 * Only a missing prerequisite (no current font, no audio output or input) and the errors of
 * reading files throw. For the main thread only.
 */
class Resources : public lang::Object, public SpriteProvider
{
public:
	/** What a name of the sprite registry stands for. */
	class SpriteEntry
	{
	public:
		enum Type
		{
			TYPE_NONE = 0,
			TYPE_SPRITE = 1,
			TYPE_COMPOSPRITE = 2
		};

		/** 1 for a sprite of a sheet, 2 for a composite sprite, 0 for a name not registered. */
		int type;
		/** The key of the sheet or composite set that supplied the entry. */
		lang::String owner;
		/** The Sprite (type 1) or CompoSprite (type 2); the owner keeps it alive. */
		void* object;

		SpriteEntry() : type(TYPE_NONE), object(nullptr) {}
		SpriteEntry(int type, const lang::String& owner, void* object) : type(type), owner(owner), object(object) {}
	};

	/** An empty registry whose resources are created on and drawn to context (not owned). */
	explicit Resources(gr::Context* context);

	/** Releases the registry, the clips, fonts, composite sets, sheets, text sets, input, output. */
	~Resources() override;

	/** The folder that resource file names are relative to (empty: names used as they are). */
	void setPath(const lang::String& folder);

	/** Keeps rect and makes it the clip rectangle of the context's 2D drawing. */
	void setClipRect(const gr::Rect& rect);
	const gr::Rect& getClipRect() const { return m_clipRect; }

	/** The locale that getString reads; not checked. */
	void useLocale(const lang::String& code);
	const lang::String& getLocale() const { return m_locale; }

	// Loading by file: the object is stored under the file's base name. Without reload a stored
	// object is returned and nothing is read. A failure leaves every table as it was.
	SpriteSheet* createSpriteSheet(const lang::String& file, bool reload);
	CompoSpriteSet* createCompoSpriteSet(const lang::String& file, bool reload);
	IFont* createBitmapFont(const lang::String& file, bool reload);
	/** System fonts are not available: does nothing and answers null. */
	IFont* createSystemFont(const lang::String& name, bool reload);
	/** Stores the set and reads its locale codes; no locale is loaded. */
	TextGroupSet* createTextGroupSet(const lang::String& file, bool reload);

	// Releasing by file; a key that is not loaded is ignored.
	void releaseSpriteSheet(const lang::String& file);
	void releaseCompoSpriteSet(const lang::String& file);
	void releaseFont(const lang::String& file);
	void releaseTextGroupSet(const lang::String& file);

	/** The sprite provider's lookup: a sprite of a loaded sheet, or null. */
	Sprite* getSprite(const lang::String& name) override;
	CompoSprite* getCompoSprite(const lang::String& name) const;

	/** The registry entry of a name; type 0 for a name not registered. */
	SpriteEntry getSpriteEntry(const lang::String& name) const;

	// Measures of a sprite or composite sprite; 0 for a name not registered.
	int getSpriteWidth(const lang::String& name) const;
	int getSpriteHeight(const lang::String& name) const;
	int getSpritePivotX(const lang::String& name) const;
	int getSpritePivotY(const lang::String& name) const;

	/** Draws a sprite or composite at its own size; nothing for a name not registered. */
	void drawSprite(const lang::String& name, float x, float y, Anchor anchor);
	/** Draws a sprite stretched to width x height; a composite at its own size. */
	void drawSprite(const lang::String& name, float x, float y, float width, float height, Anchor anchor);

	/** The loaded sheet that supplied the sprite, or null. */
	SpriteSheet* findSpriteSheet(const lang::String& spriteName) const;
	/** The loaded composite set that supplied the composite, or null. */
	CompoSpriteSet* findCompoSpriteSet(const lang::String& compoName) const;
	/** The sheet stored under key, or null. */
	SpriteSheet* getSpriteSheet(const lang::String& key) const;

	/**
	 * A count that moves on whenever sprites or composite sprites may have been freed: at every
	 * release, and every reload, of a stored sprite sheet or composite set. Whoever keeps a Sprite,
	 * CompoSprite or sheet image found here notes the count it was found at and, once the count
	 * has moved on, looks it up again by name before using it.
	 */
	unsigned getSpriteGeneration() const { return m_spriteGeneration; }

	/** The text group set stored under key, or null. */
	TextGroupSet* getTextGroupSet(const lang::String& key) const { return m_textGroupSets.get(key); }

	/** Makes code the one loaded locale of the set stored under setKey; nothing without the set. */
	void loadLocale(const lang::String& setKey, const lang::String& code);

	/**
	 * The text of id in the current locale of the set stored under setKey; id itself when the
	 * set is not stored or lacks the id. Throws when the current locale is not loaded in the set.
	 * The reference lives until the set changes (or, for id itself, as long as id).
	 */
	const lang::String& getString(const lang::String& setKey, const lang::String& id);

	/** Selects the font stored under key; an unknown key keeps the selection. */
	void useFont(const lang::String& key);
	const lang::String& getCurrentFontName() const { return m_currentFontName; }

	// The current font's operations; each throws lang::Exception when no font is selected.
	void drawString(const lang::String& setKey, const lang::String& id, float x, float y, Anchor anchor);
	int getStringWidth(const lang::String& text, int first, int count) const;
	/** The width of count units of an array from first (see IFont): a text converted once, measured in pieces. */
	int getStringWidth(const unsigned short* units, int first, int count) const;
	int getFontHeight() const;
	int getFontMaxAscending() const;
	int getFontMaxDescending() const;
	int getFontLeading() const;
	int getFontTracking() const;

	/** Replaces the audio output (the old one is released before the new one is made). */
	audio::AudioOutput* createAudioOutput(const audio::AudioConfiguration& configuration);
	/** Replaces the audio input likewise. */
	audio::AudioInput* createAudioInput(const audio::AudioConfiguration& configuration);
	audio::AudioOutput* getAudioOutput() const { return m_audioOutput; }
	audio::AudioInput* getAudioInput() const { return m_audioInput; }

	/** Throws when no output exists. */
	bool startAudioOutput();
	/** Throws when no input exists. */
	bool startAudioInput();
	void stopAudioOutput();
	void stopAudioInput();
	void setMasterVolume(float volume);
	/** The output's master volume; 0 without an output. */
	float getMasterVolume() const;

	/**
	 * Makes a clip of file and stores it under name, stopping a clip stored there before. MP3
	 * files, and any file when stream is true, are decoded while they play; others are decoded
	 * into memory now. Throws without an output.
	 */
	audio::AudioClip* createAudio(const lang::String& file, const lang::String& name, bool stream);
	/** The clip stored under name, or null. */
	audio::AudioClip* getAudio(const lang::String& name) const;

	/** The instance id, or -1 (no clip of that name, output not running, track full). */
	int playAudio(const lang::String& name, float volume, bool loop, int track);
	void stopAudio(const lang::String& name);
	void stopAllAudio();
	/** True while an instance of the named clip plays. */
	bool isAudioPlaying(const lang::String& name) const;
	/** True while the instance with that id (as playAudio answered) plays. */
	bool isAudioPlaying(int id) const;

	// Keeping the sprite registry in step with the sheets and composite sets.
	void addSpritesToRegistry(SpriteSheet* sheet, const lang::String& key);
	void addSpritesToRegistry(CompoSpriteSet* set, const lang::String& key);
	void removeSpritesFromRegistry(SpriteSheet* sheet);
	void removeSpritesFromRegistry(CompoSpriteSet* set);

	/** The key a file is stored under: its base name, without folder and extension. */
	static lang::String keyOf(const lang::String& file);
	/** The file that is read for a file name: the path joined with the normalised name. */
	lang::String fullPathOf(const lang::String& file) const;

private:
	template <class T>
	using Table = lang::Hashtable<lang::String, lang::Ptr<T>, lang::Hash<lang::String>>;

	/** The sheets whose sprites the composites of one set use, kept alive with the set. */
	class SheetList : public lang::Object
	{
	public:
		lang::Array<lang::Ptr<SpriteSheet>> sheets;
	};

	gr::Context* m_context;
	gr::Rect m_clipRect;
	lang::Ptr<audio::AudioOutput> m_audioOutput;
	lang::Ptr<audio::AudioInput> m_audioInput;
	IFont* m_currentFont;
	lang::String m_currentFontName;
	lang::String m_path;
	lang::String m_locale;
	Table<TextGroupSet> m_textGroupSets;
	Table<SpriteSheet> m_spriteSheets;
	Table<CompoSpriteSet> m_compoSpriteSets;
	Table<IFont> m_fonts;
	Table<audio::AudioClip> m_audioClips;
	lang::Hashtable<lang::String, SpriteEntry, lang::Hash<lang::String>> m_spriteRegistry;
	/** By composite-set key: sheets kept alive while the set's composites point into them. */
	Table<SheetList> m_compoSheets;
	unsigned m_spriteGeneration;

	/** Throws lang::Exception with the text when no font is selected; else the font. */
	IFont* currentFont(const char* whenMissing) const;
	/** Drops the selection when it is font, which is leaving the font table. */
	void forgetFont(IFont* font);
	/** Throws lang::Exception with the text when no output exists; else the output. */
	audio::AudioOutput* output(const char* whenMissing) const;

	Resources(const Resources&) = delete;
	Resources& operator=(const Resources&) = delete;
};

} // game

#endif
