/*
 * Exposes a Resources object to Lua scripts as the global table res. The constructor binds the
 * script functions to methods here: some take typed arguments, the others read the Lua stack
 * themselves and return how many values they pushed. Most convert their arguments and forward to
 * m_resources, which holds the loaded data as well as the selected font, locale and clip box that
 * later calls depend on. Scripts create resources from files first, then draw, measure or play
 * them by name. With debugging enabled, unknown sprite and font names are reported.
 */
#include <game/LuaResources.h>
#include <lang/Math.h>
#include <audio/AudioConfiguration.h>
#include <game/Anchor.h>
#include <gr/Rect.h>
#include <lang/Debug.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <pf/Launcher.h>

namespace game
{

namespace
{

/** The reload flag of the create functions: argument 2 when it is a boolean, else false. */
bool reloadFlag(lua::LuaState* state) { return state->top() >= 2 && state->isBoolean(2) && state->toBoolean(2); }

/** The sprite-name position of the measuring functions: 1 when it is the only argument, else 2. */
int namePosition(lua::LuaState* state) { return state->top() == 1 ? 1 : 2; }

} // namespace

LuaResources::LuaResources(lua::LuaState* state, gr::Context* context) : lua::LuaObject(state), m_resources(context)
{
	// The functions are registered before the object is published as res, so a script cannot reach
	// a table that is still being filled.
	registerFunctions();
	state->globals().setTable("res", *this);
}

LuaResources::~LuaResources() {}

void LuaResources::reportOnce(const char* function, const lang::String& name, const char* what, const char* outcome)
{
	m_unknownNames.reportOnce(("res." + lang::String(function)).c_str(), name, what, outcome);
}

// Either kind of name passes: a composite given to getSpriteBounds is not reported, because
// drawing and measuring accept both. The caller goes on with the unknown name; outcome only
// describes the result.
void LuaResources::checkSpriteName(const char* function, const lang::String& name, const char* outcome)
{
	// The lookup is made only for the debug log: drawing and measuring look the name up themselves.
	if (lang::Debug::enabled() && m_resources.getSpriteEntry(name).type == Resources::SpriteEntry::TYPE_NONE)
		reportOnce(function, name, "sprite or composite sprite", outcome);
}

// registerMethod binds methods with plain typed parameters, registerLuaMethod those that take the
// LuaState and return their number of results. A method that changes from one form to the other
// needs its registration changed too. The strings are the names scripts call, so renaming one
// breaks those scripts.
void LuaResources::registerFunctions()
{
	registerMethod("setPath", this, &LuaResources::setPath);
	registerLuaMethod("createSpriteSheet", this, &LuaResources::createSpriteSheet);
	registerLuaMethod("createCompoSpriteSet", this, &LuaResources::createCompoSpriteSet);
	registerLuaMethod("createBitmapFont", this, &LuaResources::createBitmapFont);
	registerLuaMethod("createSystemFont", this, &LuaResources::createSystemFont);
	registerLuaMethod("createTextGroupSet", this, &LuaResources::createTextGroupSet);
	registerMethod("createAudioOutput", this, &LuaResources::createAudioOutput);
	registerMethod("createAudioInput", this, &LuaResources::createAudioInput);
	registerLuaMethod("createAudio", this, &LuaResources::createAudio);
	registerMethod("releaseSpriteSheet", this, &LuaResources::releaseSpriteSheet);
	registerMethod("releaseCompoSpriteSet", this, &LuaResources::releaseCompoSpriteSet);
	registerMethod("releaseFont", this, &LuaResources::releaseFont);
	registerMethod("releaseTextGroupSet", this, &LuaResources::releaseTextGroupSet);
	registerMethod("loadLocale", this, &LuaResources::loadLocale);
	registerMethod("useLocale", this, &LuaResources::useLocale);
	registerMethod("useFont", this, &LuaResources::useFont);
	registerLuaMethod("drawSprite", this, &LuaResources::drawSprite);
	// Both draw functions share one handler, since the registry knows whether a name is a sprite
	// or a composite. An unknown name is therefore reported as res.drawSprite even when the script
	// called drawCompoSprite.
	registerLuaMethod("drawCompoSprite", this, &LuaResources::drawSprite);
	registerLuaMethod("drawString", this, &LuaResources::drawString);
	registerMethod("setClipRect", this, &LuaResources::setClipRect);
	registerMethod("getString", this, &LuaResources::getString);
	registerLuaMethod("playAudio", this, &LuaResources::playAudio);
	registerMethod("stopAudio", this, &LuaResources::stopAudio);
	registerMethod("stopAllAudio", this, &LuaResources::stopAllAudio);
	registerLuaMethod("isAudioPlaying", this, &LuaResources::isAudioPlaying);
	registerLuaMethod("getSpriteBounds", this, &LuaResources::getSpriteBounds);
	registerLuaMethod("getSpritePivot", this, &LuaResources::getSpritePivot);
	registerLuaMethod("getCompoSpriteBounds", this, &LuaResources::getCompoSpriteBounds);
	registerLuaMethod("getCompoSpriteData", this, &LuaResources::getCompoSpriteData);
	registerMethod("getStringWidth", this, &LuaResources::getStringWidth);
	registerMethod("getFontMaxAscending", this, &LuaResources::getFontMaxAscending);
	registerMethod("getFontMaxDescending", this, &LuaResources::getFontMaxDescending);
	registerMethod("getFontLeading", this, &LuaResources::getFontLeading);
	registerMethod("getFontTracking", this, &LuaResources::getFontTracking);
	registerMethod("getFontHeight", this, &LuaResources::getFontHeight);
	registerMethod("getLocale", this, &LuaResources::getLocale);
	registerMethod("startAudioOutput", this, &LuaResources::startAudioOutput);
	registerMethod("stopAudioOutput", this, &LuaResources::stopAudioOutput);
	registerMethod("startAudioInput", this, &LuaResources::startAudioInput);
	registerMethod("stopAudioInput", this, &LuaResources::stopAudioInput);
	registerMethod("setMasterVolume", this, &LuaResources::setMasterVolume);
	registerMethod("setTrackVolume", this, &LuaResources::setTrackVolume);
	registerMethod("getTrackVolume", this, &LuaResources::getTrackVolume);
	registerMethod("hasAudioDevice", this, &LuaResources::hasAudioDevice);
	registerMethod("openURL", this, &LuaResources::openURL);
}

void LuaResources::setMasterVolume(float volume) { m_resources.setMasterVolume(volume); }

float LuaResources::getMasterVolume() const { return m_resources.getMasterVolume(); }

void LuaResources::setPath(const lang::String& folder) { m_resources.setPath(folder); }

// Script numbers arrive as floats, so each value is cut to a whole number: 44100.0 becomes 44100
// and 15.9 becomes 15.
void LuaResources::createAudioOutput(float channels, float bitsPerSample, float samplesPerSecond)
{
	m_resources.createAudioOutput(audio::AudioConfiguration(lang::Math::truncateToInt(channels),
		lang::Math::truncateToInt(bitsPerSample), lang::Math::truncateToInt(samplesPerSecond)));
}

void LuaResources::createAudioInput(float channels, float bitsPerSample, float samplesPerSecond)
{
	m_resources.createAudioInput(audio::AudioConfiguration(lang::Math::truncateToInt(channels),
		lang::Math::truncateToInt(bitsPerSample), lang::Math::truncateToInt(samplesPerSecond)));
}

// The file may be given as it was to createSpriteSheet or as its bare base name, because Resources
// reduces both to the same key. The other release functions below work the same way.
void LuaResources::releaseSpriteSheet(const lang::String& file) { m_resources.releaseSpriteSheet(file); }

void LuaResources::releaseCompoSpriteSet(const lang::String& file) { m_resources.releaseCompoSpriteSet(file); }

void LuaResources::releaseFont(const lang::String& file) { m_resources.releaseFont(file); }

void LuaResources::releaseTextGroupSet(const lang::String& file) { m_resources.releaseTextGroupSet(file); }

// setKey is the base name of the text set's file, not its path, as it is looked up unchanged.
// Loading a locale does not select it; useLocale does that.
void LuaResources::loadLocale(const lang::String& setKey, const lang::String& code)
{
	m_resources.loadLocale(setKey, code);
}

void LuaResources::useLocale(const lang::String& code) { m_resources.useLocale(code); }

void LuaResources::useFont(const lang::String& key)
{
	m_resources.useFont(key);
	// An unknown key keeps the selection, so the current font's name differs from it.
	if (lang::Debug::enabled() && !(m_resources.getCurrentFontName() == key))
	{
		const lang::String current = m_resources.getCurrentFontName();
		const lang::String outcome = "a font is known by its file's base name, as \"title\" for fonts/title.font; " +
			(current.length() > 0 ? "the current font stays \"" + current + "\"" : lang::String("no font is selected"));
		reportOnce("useFont", key, "font", outcome.c_str());
	}
}

// Scripts give a corner and a size, while the rectangle is built from its edges: x 10 with width 5
// becomes 10 and 15.
void LuaResources::setClipRect(float x, float y, float width, float height)
{
	// The far edges are summed before truncation: (0.5, 10.7) gives 0 and 11.
	m_resources.setClipRect(gr::Rect(lang::Math::truncateToInt(x), lang::Math::truncateToInt(y),
		lang::Math::truncateToInt(x + width), lang::Math::truncateToInt(y + height)));
}

lang::String LuaResources::getString(const lang::String& setKey, const lang::String& id)
{
	return m_resources.getString(setKey, id);
}

void LuaResources::stopAudio(const lang::String& name) { m_resources.stopAudio(name); }

void LuaResources::stopAllAudio() { m_resources.stopAllAudio(); }

float LuaResources::getStringWidth(const lang::String& text)
{
	// Starting at 0 with the largest int as the count sets no limit, so the whole text is measured
	// whatever its length.
	return static_cast<float>(m_resources.getStringWidth(text, 0, 2147483647));
}

// This and the other font measures need a font chosen with useFont; without one Resources throws
// instead of returning 0.
float LuaResources::getFontMaxAscending() { return static_cast<float>(m_resources.getFontMaxAscending()); }

float LuaResources::getFontMaxDescending() { return static_cast<float>(m_resources.getFontMaxDescending()); }

float LuaResources::getFontLeading() { return static_cast<float>(m_resources.getFontLeading()); }

float LuaResources::getFontTracking() { return static_cast<float>(m_resources.getFontTracking()); }

float LuaResources::getFontHeight() { return static_cast<float>(m_resources.getFontHeight()); }

lang::String LuaResources::getLocale() { return m_resources.getLocale(); }

void LuaResources::startAudioOutput() { m_resources.startAudioOutput(); }

void LuaResources::stopAudioOutput() { m_resources.stopAudioOutput(); }

void LuaResources::startAudioInput() { m_resources.startAudioInput(); }

void LuaResources::stopAudioInput() { m_resources.stopAudioInput(); }

// With no audio output the volume is dropped, not remembered, so a script has to create the output
// before it sets track volumes.
void LuaResources::setTrackVolume(float volume, float track)
{
	audio::AudioOutput* output = m_resources.getAudioOutput();
	if (output != nullptr)
		output->setTrackVolume(volume, lang::Math::truncateToInt(track));
}

float LuaResources::getTrackVolume(float track)
{
	audio::AudioOutput* output = m_resources.getAudioOutput();
	return output != nullptr ? output->getTrackVolume(lang::Math::truncateToInt(track)) : 0.f;
}

bool LuaResources::hasAudioDevice()
{
	audio::AudioOutput* output = m_resources.getAudioOutput();
	return output != nullptr && output->hasDevice();
}

bool LuaResources::openURL(const lang::String& url)
{
	pf::Launcher launcher;
	return launcher.openURL(url);
}

// Argument 1 is the file; true in position 2 forces a reload. Nothing is returned to Lua, because
// scripts refer to the sprites by name. The set and font create functions below read their
// arguments the same way.
int LuaResources::createSpriteSheet(lua::LuaState* state)
{
	const lang::String file = state->toString(1);
	m_resources.createSpriteSheet(file, reloadFlag(state));
	return 0;
}

int LuaResources::createCompoSpriteSet(lua::LuaState* state)
{
	const lang::String file = state->toString(1);
	m_resources.createCompoSpriteSet(file, reloadFlag(state));
	return 0;
}

int LuaResources::createBitmapFont(lua::LuaState* state)
{
	const lang::String file = state->toString(1);
	m_resources.createBitmapFont(file, reloadFlag(state));
	return 0;
}

int LuaResources::createSystemFont(lua::LuaState* state)
{
	const lang::String name = state->toString(1);
	m_resources.createSystemFont(name, reloadFlag(state));
	return 0;
}

int LuaResources::createTextGroupSet(lua::LuaState* state)
{
	const lang::String file = state->toString(1);
	m_resources.createTextGroupSet(file, reloadFlag(state));
	return 0;
}

// The clip takes its name from argument 2, not from the file, and playAudio and stopAudio refer to
// it by that name.
int LuaResources::createAudio(lua::LuaState* state)
{
	const lang::String file = state->toString(1);
	const lang::String name = state->toString(2);
	// Two arguments stream the clip; a third must say whether to.
	const bool stream = state->top() < 3 || state->toBoolean(3);
	m_resources.createAudio(file, name, stream);
	return 0;
}

// Accepts both call forms. res.drawSprite("a", 5, 6) has 5 in position 2, so self is 0 and the
// name is read from position 1. res:drawSprite("a", 5, 6) has the name in position 2, so self is 1
// and each position moves up by one.
int LuaResources::drawSprite(lua::LuaState* state)
{
	// A number in position 2 is the x of a dot call; anything else means a leading self.
	const int self = state->isNumber(2) ? 0 : 1;
	// The count leaves out self, so the limits below hold for both call forms: name, x, y, two
	// anchor strings, width, height.
	const int args = state->top() - self;
	const lang::String name = state->toString(1 + self);
	const float x = state->toNumber(2 + self);
	const float y = state->toNumber(3 + self);
	checkSpriteName("drawSprite", name, "nothing is drawn");

	Anchor anchor(Anchor::VPIVOT, Anchor::HPIVOT);
	if (args >= 4)
		anchor.fromString(state->toString(4 + self));
	if (args >= 5)
		anchor.fromString(state->toString(5 + self));

	// A size needs both numbers. With six arguments the width is ignored and the sprite is drawn
	// without a given size.
	if (args >= 7)
	{
		const float width = state->toNumber(6 + self);
		const float height = state->toNumber(7 + self);
		m_resources.drawSprite(name, x, y, width, height, anchor);
	}
	else
	{
		m_resources.drawSprite(name, x, y, anchor);
	}
	return 0;
}

// Arguments have fixed positions with the set key first, so scripts must use the dot form,
// res.drawString. The default anchor is top left, unlike the pivot default of drawSprite.
// Resources throws when no font is selected.
int LuaResources::drawString(lua::LuaState* state)
{
	const lang::String setKey = state->toString(1);
	const lang::String id = state->toString(2);
	const float x = state->toNumber(3);
	const float y = state->toNumber(4);

	Anchor anchor(Anchor::TOP, Anchor::LEFT);
	if (state->top() > 4)
		anchor.fromString(state->toString(5));
	if (state->top() >= 6)
		anchor.fromString(state->toString(6));

	m_resources.drawString(setKey, id, x, y, anchor);
	return 0;
}

// Missing arguments fall back one by one, so playAudio("a", 0.5) gives volume 0.5, no loop and
// track 0.
int LuaResources::playAudio(lua::LuaState* state)
{
	const int args = state->top();
	const lang::String name = state->toString(1);
	const float volume = args >= 2 ? state->toNumber(2) : 1.f;
	const bool loop = args >= 3 ? state->toBoolean(3) : false;
	const int track = args >= 4 ? lang::Math::truncateToInt(state->toNumber(4)) : 0;
	state->pushNumber(static_cast<float>(m_resources.playAudio(name, volume, loop, track)));
	return 1;
}

// The number test comes first because Lua's own string test also accepts numbers. An argument that
// is neither, or none at all, gives false.
int LuaResources::isAudioPlaying(lua::LuaState* state)
{
	bool playing = false;
	if (state->isNumber(1))
		playing = m_resources.isAudioPlaying(lang::Math::truncateToInt(state->toNumber(1)));
	else if (state->isString(1))
		playing = m_resources.isAudioPlaying(lang::String(state->toString(1)));
	state->pushBoolean(playing);
	return 1;
}

// A single argument is the name; with more, the name is in position 2. So res.getSpriteBounds("a")
// and res:getSpriteBounds("a") give the same result. Composites are measured too, since the lookup
// covers both kinds.
int LuaResources::getSpriteBounds(lua::LuaState* state)
{
	const lang::String name = state->toString(namePosition(state));
	checkSpriteName("getSpriteBounds", name, "the bounds are 0, 0");
	state->pushNumber(static_cast<float>(m_resources.getSpriteWidth(name)));
	state->pushNumber(static_cast<float>(m_resources.getSpriteHeight(name)));
	return 2;
}

int LuaResources::getSpritePivot(lua::LuaState* state)
{
	const lang::String name = state->toString(namePosition(state));
	checkSpriteName("getSpritePivot", name, "the pivot is 0, 0");
	state->pushNumber(static_cast<float>(m_resources.getSpritePivotX(name)));
	state->pushNumber(static_cast<float>(m_resources.getSpritePivotY(name)));
	return 2;
}

// A box 30 wide and 20 high with its pivot at 10, 5 gives -10, -5, 20, 15. Adding the position
// where the pivot is drawn turns these into the edges on screen.
int LuaResources::getCompoSpriteBounds(lua::LuaState* state)
{
	const lang::String name = state->toString(namePosition(state));
	checkSpriteName("getCompoSpriteBounds", name, "the bounds are 0, 0, 0, 0");
	const int width = m_resources.getSpriteWidth(name);
	const int height = m_resources.getSpriteHeight(name);
	const int pivotX = m_resources.getSpritePivotX(name);
	const int pivotY = m_resources.getSpritePivotY(name);
	// The box relative to the pivot: left, top, right, bottom.
	state->pushNumber(static_cast<float>(-pivotX));
	state->pushNumber(static_cast<float>(-pivotY));
	state->pushNumber(static_cast<float>(width - pivotX));
	state->pushNumber(static_cast<float>(height - pivotY));
	return 4;
}

// Returns a list with one table per part, in drawing order, holding the sprite name, x and y at
// indexes 1, 2 and 3. A plain sprite's name gives an empty table, as only composites are looked
// up. The name is read from position 1, so the dot form is needed.
int LuaResources::getCompoSpriteData(lua::LuaState* state)
{
	const lang::String name = state->toString(1);
	const CompoSprite* compo = m_resources.getCompoSprite(name);
	if (compo == nullptr && lang::Debug::enabled())
		reportOnce("getCompoSpriteData", name, "composite sprite", "the table is empty");
	state->newTable();
	const int count = compo != nullptr ? compo->getSpriteCount() : 0;
	for (int i = 0; i < count; ++i)
	{
		const CompoSprite::Entry* entry = compo->getSpriteEntry(i);
		state->newTable();
		state->pushString(entry->spriteName);
		// rawSetI takes the value off the top and stores it in the table below it, at -2, which
		// leaves the part's table on top for the next push.
		state->rawSetI(-2, 1);
		state->pushNumber(entry->x);
		state->rawSetI(-2, 2);
		state->pushNumber(entry->y);
		state->rawSetI(-2, 3);
		// Here the part's table is the value and the outer table lies at -2. Lua lists start at 1,
		// so part 0 goes to index 1.
		state->rawSetI(-2, i + 1);
	}
	return 1;
}

} // game
