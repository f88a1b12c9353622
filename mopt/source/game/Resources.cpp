/*
 * Loads game resources, keeps them in tables and finds them by name. Each table is keyed by a
 * file's base name, and a create call for sheets, sets, bitmap fonts or texts returns the object
 * already there unless a reload is asked for. Sprites and composites also go into
 * m_spriteRegistry, through which drawing, measuring and composite loading find them. The registry
 * and the current font hold plain pointers, so these must be withdrawn before their objects are
 * released. Sheets have to be created before the composite sets that use them, and text can be
 * drawn or measured only after a font is selected.
 */
#include <game/Resources.h>
#include <game/BitmapFont.h>
#include <gr/Context.h>
#include <gr/RenderState2D.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/HashtableIterator.h>
#include <lang/throwError.h>

namespace game
{

Resources::Resources(gr::Context* context) :
	m_context(context),
	m_clipRect(-10000, -10000, 10000, 10000),
	m_currentFont(nullptr),
	m_locale("en_EN"),
	m_spriteGeneration(0)
{
}

Resources::~Resources()
{
	// Clips go before the output that may still be playing them; composite sets before the
	// sheets whose sprites they point at.
	m_spriteRegistry.clear();
	m_audioClips.clear();
	m_currentFont = nullptr;
	m_fonts.clear();
	m_compoSpriteSets.clear();
	m_compoSheets.clear();
	m_spriteSheets.clear();
	m_textGroupSets.clear();
	m_audioInput = nullptr;
	m_audioOutput = nullptr;
}

void Resources::setPath(const lang::String& folder) { m_path = folder; }

// The box is kept even when there is no context or render state to pass it to.
void Resources::setClipRect(const gr::Rect& rect)
{
	m_clipRect = rect;
	gr::RenderState2D* state = m_context != nullptr ? m_context->getRenderState2D() : nullptr;
	if (state != nullptr)
		state->clipRect = rect;
}

// Only records the code; nothing is loaded or checked here. getString throws later if a set holds
// this locale but has not loaded it.
void Resources::useLocale(const lang::String& code) { m_locale = code; }

// Folder and extension do not count: ui/title.font and fonts/title.font both give title. Two such
// files of one kind share a slot, so creating the second without reload returns the first object.
lang::String Resources::keyOf(const lang::String& file) { return io::PathName(file).basename(); }

lang::String Resources::fullPathOf(const lang::String& file) const
{
	// The folder is the data folder the user named, taken as it is; the names below it resolved.
	return io::pathInFolder(m_path, io::PathName(file).toString());
}

SpriteSheet* Resources::createSpriteSheet(const lang::String& file, bool reload)
{
	const lang::String key = keyOf(file);
	if (!reload && m_spriteSheets.containsKey(key))
		return m_spriteSheets.get(key);

	// The new sheet is built before the old one is touched, so a load that throws leaves the old
	// one registered.
	lang::Ptr<SpriteSheet> sheet = new SpriteSheet(m_context, fullPathOf(file));
	SpriteSheet* old = m_spriteSheets.get(key);
	// Old names go out before new ones go in: names the new sheet lacks must not linger, and
	// removing afterwards would take out the names both share. The generation rises when a sheet
	// or set is replaced or released, not on a first load.
	if (old != nullptr)
	{
		removeSpritesFromRegistry(old);
		++m_spriteGeneration;
	}
	addSpritesToRegistry(sheet, key);
	// Composites built from the old sheet keep it alive through m_compoSheets and go on drawing
	// its sprites until their set is reloaded.
	m_spriteSheets[key] = sheet;
	return sheet;
}

CompoSpriteSet* Resources::createCompoSpriteSet(const lang::String& file, bool reload)
{
	const lang::String key = keyOf(file);
	if (!reload && m_compoSpriteSets.containsKey(key))
		return m_compoSpriteSets.get(key);

	// This object is the sprite provider: each part is resolved through getSprite while the set
	// loads.
	lang::Ptr<CompoSpriteSet> set = new CompoSpriteSet(fullPathOf(file), this);

	// The composites point at their parts' sprites without holding them: keep the sheets of
	// those sprites alive as long as the set, even when a script releases a sheet first.
	lang::Ptr<SheetList> used = new SheetList;
	for (lang::HashtableIterator<lang::String, lang::Ptr<CompoSprite>> it(set->getCompoSprites()); it.valid();
		 it.next())
	{
		const CompoSprite* compo = it.value();
		for (int i = 0; i < compo->getSpriteCount(); ++i)
		{
			const CompoSprite::Entry* entry = compo->getSpriteEntry(i);
			SpriteSheet* sheet = entry->sprite != nullptr ? entry->sprite->getSheet() : nullptr;
			// Starting as true when there is no sheet skips both the search and the add. Otherwise
			// each sheet is listed once: ten parts from two sheets give two entries.
			bool listed = sheet == nullptr;
			for (int k = 0; k < used->sheets.size() && !listed; ++k)
				listed = used->sheets[k].ptr() == sheet;
			if (!listed)
				used->sheets.add(lang::Ptr<SpriteSheet>(sheet));
		}
	}

	CompoSpriteSet* old = m_compoSpriteSets.get(key);
	if (old != nullptr)
	{
		removeSpritesFromRegistry(old);
		++m_spriteGeneration;
	}
	addSpritesToRegistry(set, key);
	m_compoSpriteSets[key] = set;
	// Replaced after the set, so that the old composites are let go before the sheets whose
	// sprites they point at.
	m_compoSheets[key] = used;
	return set;
}

IFont* Resources::createBitmapFont(const lang::String& file, bool reload)
{
	const lang::String key = keyOf(file);
	if (!reload && m_fonts.containsKey(key))
		return m_fonts.get(key);

	lang::Ptr<IFont> font = new BitmapFont(m_context, fullPathOf(file));
	// Reloading the selected font clears the selection, because the table is about to drop the
	// font it points at. useFont has to be called again.
	forgetFont(m_fonts.get(key));
	m_fonts[key] = font;
	return font;
}

IFont* Resources::createSystemFont(const lang::String&, bool) { return nullptr; }

TextGroupSet* Resources::createTextGroupSet(const lang::String& file, bool reload)
{
	const lang::String key = keyOf(file);
	if (!reload && m_textGroupSets.containsKey(key))
		return m_textGroupSets.get(key);

	lang::Ptr<TextGroupSet> set = new TextGroupSet(fullPathOf(file));
	m_textGroupSets[key] = set;
	set->loadLocaleCodes();
	return set;
}

void Resources::releaseSpriteSheet(const lang::String& file)
{
	const lang::String key = keyOf(file);
	SpriteSheet* sheet = m_spriteSheets.get(key);
	if (sheet == nullptr)
		return;
	lang::Debug::printf("Releasing spritesheet %s\n", file.c_str());
	// The names are read from the sheet itself, so this must run while the table still holds it.
	removeSpritesFromRegistry(sheet);
	m_spriteSheets.remove(key);
	++m_spriteGeneration;
}

void Resources::releaseCompoSpriteSet(const lang::String& file)
{
	const lang::String key = keyOf(file);
	CompoSpriteSet* set = m_compoSpriteSets.get(key);
	if (set == nullptr)
		return;
	lang::Debug::printf("Releasing spritesheet %s\n", file.c_str());
	removeSpritesFromRegistry(set);
	m_compoSpriteSets.remove(key);
	// Dropped after the set, because this list may be the last thing keeping the sheets of its
	// composites alive.
	m_compoSheets.remove(key);
	++m_spriteGeneration;
}

void Resources::releaseFont(const lang::String& file)
{
	const lang::String key = keyOf(file);
	IFont* font = m_fonts.get(key);
	if (font == nullptr)
		return;
	lang::Debug::printf("Releasing font %s\n", file.c_str());
	forgetFont(font);
	m_fonts.remove(key);
}

void Resources::releaseTextGroupSet(const lang::String& file)
{
	const lang::String key = keyOf(file);
	if (!m_textGroupSets.containsKey(key))
		return;
	lang::Debug::printf("Releasing textgroupset %s\n", file.c_str());
	m_textGroupSets.remove(key);
}

// Sprites and composites share one set of names, so a later registration replaces an earlier entry
// of either kind. The key stored as owner lets findSpriteSheet get from a sprite back to its
// sheet.
void Resources::addSpritesToRegistry(SpriteSheet* sheet, const lang::String& key)
{
	for (lang::HashtableIterator<lang::String, lang::Ptr<Sprite>> it(sheet->getSprites()); it.valid(); it.next())
		m_spriteRegistry[it.key()] = SpriteEntry(SpriteEntry::TYPE_SPRITE, key, it.value().ptr());
}

void Resources::addSpritesToRegistry(CompoSpriteSet* set, const lang::String& key)
{
	for (lang::HashtableIterator<lang::String, lang::Ptr<CompoSprite>> it(set->getCompoSprites()); it.valid();
		 it.next())
		m_spriteRegistry[it.key()] = SpriteEntry(SpriteEntry::TYPE_COMPOSPRITE, key, it.value().ptr());
}

void Resources::removeSpritesFromRegistry(SpriteSheet* sheet)
{
	for (lang::HashtableIterator<lang::String, lang::Ptr<Sprite>> it(sheet->getSprites()); it.valid(); it.next())
		m_spriteRegistry.remove(it.key());
}

void Resources::removeSpritesFromRegistry(CompoSpriteSet* set)
{
	for (lang::HashtableIterator<lang::String, lang::Ptr<CompoSprite>> it(set->getCompoSprites()); it.valid();
		 it.next())
		m_spriteRegistry.remove(it.key());
}

Resources::SpriteEntry Resources::getSpriteEntry(const lang::String& name) const { return m_spriteRegistry.get(name); }

// A composite's name gives null here, so a composite set cannot use another composite as a part:
// its loader treats the null as a sprite that is not loaded.
Sprite* Resources::getSprite(const lang::String& name)
{
	const SpriteEntry& entry = m_spriteRegistry.get(name);
	return entry.type == SpriteEntry::TYPE_SPRITE ? static_cast<Sprite*>(entry.object) : nullptr;
}

CompoSprite* Resources::getCompoSprite(const lang::String& name) const
{
	const SpriteEntry& entry = m_spriteRegistry.get(name);
	return entry.type == SpriteEntry::TYPE_COMPOSPRITE ? static_cast<CompoSprite*>(entry.object) : nullptr;
}

namespace
{

/** One measure of whichever kind the entry holds; 0 for a name not registered. */
template <class SpriteGetter, class CompoGetter>
int measure(const Resources::SpriteEntry& entry, SpriteGetter spriteGetter, CompoGetter compoGetter)
{
	// The type tag decides both the cast and which member pointer is called, so an entry's tag
	// must match the object stored with it.
	if (entry.type == Resources::SpriteEntry::TYPE_SPRITE)
		return (static_cast<const Sprite*>(entry.object)->*spriteGetter)();
	if (entry.type == Resources::SpriteEntry::TYPE_COMPOSPRITE)
		return (static_cast<const CompoSprite*>(entry.object)->*compoGetter)();
	return 0;
}

} // namespace

int Resources::getSpriteWidth(const lang::String& name) const
{
	return measure(m_spriteRegistry.get(name), &Sprite::getWidth, &CompoSprite::getWidth);
}

int Resources::getSpriteHeight(const lang::String& name) const
{
	return measure(m_spriteRegistry.get(name), &Sprite::getHeight, &CompoSprite::getHeight);
}

int Resources::getSpritePivotX(const lang::String& name) const
{
	return measure(m_spriteRegistry.get(name), &Sprite::getPivotX, &CompoSprite::getPivotX);
}

int Resources::getSpritePivotY(const lang::String& name) const
{
	return measure(m_spriteRegistry.get(name), &Sprite::getPivotY, &CompoSprite::getPivotY);
}

void Resources::drawSprite(const lang::String& name, float x, float y, Anchor anchor)
{
	const SpriteEntry& entry = m_spriteRegistry.get(name);
	if (entry.type == SpriteEntry::TYPE_SPRITE)
		static_cast<const Sprite*>(entry.object)->draw(m_context, x, y, anchor);
	else if (entry.type == SpriteEntry::TYPE_COMPOSPRITE)
		static_cast<const CompoSprite*>(entry.object)->draw(m_context, x, y, anchor);
}

// Only a single sprite takes the width and height; a composite ignores them and is drawn as in the
// overload without a size.
void Resources::drawSprite(const lang::String& name, float x, float y, float width, float height, Anchor anchor)
{
	const SpriteEntry& entry = m_spriteRegistry.get(name);
	if (entry.type == SpriteEntry::TYPE_SPRITE)
		static_cast<const Sprite*>(entry.object)->draw(m_context, x, y, width, height, anchor);
	else if (entry.type == SpriteEntry::TYPE_COMPOSPRITE)
		static_cast<const CompoSprite*>(entry.object)->draw(m_context, x, y, anchor);
}

SpriteSheet* Resources::findSpriteSheet(const lang::String& spriteName) const
{
	const SpriteEntry& entry = m_spriteRegistry.get(spriteName);
	return entry.type == SpriteEntry::TYPE_SPRITE ? m_spriteSheets.get(entry.owner).ptr() : nullptr;
}

CompoSpriteSet* Resources::findCompoSpriteSet(const lang::String& compoName) const
{
	const SpriteEntry& entry = m_spriteRegistry.get(compoName);
	return entry.type == SpriteEntry::TYPE_COMPOSPRITE ? m_compoSpriteSets.get(entry.owner).ptr() : nullptr;
}

SpriteSheet* Resources::getSpriteSheet(const lang::String& key) const { return m_spriteSheets.get(key); }

// setKey is used as it stands, without keyOf, so it must already be the base name. An unknown set
// is ignored.
void Resources::loadLocale(const lang::String& setKey, const lang::String& code)
{
	TextGroupSet* set = m_textGroupSets.get(setKey);
	if (set == nullptr)
		return;
	set->releaseTextGroup("ALL");
	set->loadTextGroup(code);
}

// May return the id argument itself, for an unknown set or a null group, so the reference must not
// be kept longer than the caller's own string.
const lang::String& Resources::getString(const lang::String& setKey, const lang::String& id)
{
	TextGroupSet* set = m_textGroupSets.get(setKey);
	if (set == nullptr)
		return id;
	// A locale the set holds but has not loaded is named with the call that loads it; getTextGroup
	// throws for a locale it does not hold.
	if (set->holdsLocale(m_locale) && !set->isLoaded(m_locale))
		lang::throwError(lang::Exception(
			lang::Format("Trying to get TextGroup for language which is not loaded. "
						 "Language: \"{0}\", text set \"{1}\": call res.loadLocale(\"{1}\", \"{0}\") first",
				m_locale, setKey)));
	const TextGroup* group = set->getTextGroup(m_locale);
	return group != nullptr ? group->get(id) : id;
}

// An unknown key leaves the current font and its name as they were and raises no error;
// LuaResources compares the names to notice it.
void Resources::useFont(const lang::String& key)
{
	IFont* font = m_fonts.get(key);
	if (font == nullptr)
		return;
	m_currentFont = font;
	m_currentFontName = key;
}

void Resources::forgetFont(IFont* font)
{
	// The selection does not hold its font: it must not outlive the table's reference.
	if (font != nullptr && font == m_currentFont)
	{
		m_currentFont = nullptr;
		m_currentFontName = "";
	}
}

// Font calls go through here so that they can use the result without a null test. The message is
// passed to Format, where a brace pair such as {0} stands for an argument.
IFont* Resources::currentFont(const char* whenMissing) const
{
	if (m_currentFont == nullptr)
		lang::throwError(lang::Exception(lang::Format(whenMissing)));
	return m_currentFont;
}

void Resources::drawString(const lang::String& setKey, const lang::String& id, float x, float y, Anchor anchor)
{
	// The font is checked before the text is looked up, so when both would fail the font error is
	// the one thrown.
	IFont* font = currentFont("No font is set while trying to draw string");
	font->drawString(m_context, getString(setKey, id), x, y, anchor);
}

int Resources::getStringWidth(const lang::String& text, int first, int count) const
{
	return currentFont("No font is set while trying to get string width")->getStringWidth(text, first, count);
}

int Resources::getStringWidth(const unsigned short* units, int first, int count) const
{
	return currentFont("No font is set while trying to get string width")->getStringWidth(units, first, count);
}

// Descending is added as a positive amount: 12 ascending and 4 descending give 16. Leading is not
// included.
int Resources::getFontHeight() const
{
	const IFont* font = currentFont("No font is set while trying to get font height!");
	return font->getMaxAscending() + font->getMaxDescending();
}

int Resources::getFontMaxAscending() const
{
	return currentFont("No font is set while trying to get font max ascending")->getMaxAscending();
}

int Resources::getFontMaxDescending() const
{
	return currentFont("No font is set while trying to get font max descending")->getMaxDescending();
}

int Resources::getFontLeading() const
{
	return currentFont("No font is set while trying to get font leading")->getLeading();
}

int Resources::getFontTracking() const
{
	return currentFont("No font is set while trying to get font tracking")->getTracking();
}

} // game
