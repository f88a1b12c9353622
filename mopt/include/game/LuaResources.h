#ifndef GAME_LUARESOURCES_H
#define GAME_LUARESOURCES_H

#include <game/Resources.h>
#include <game/UnknownNames.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/String.h>
#include <lua/LuaObject.h>

namespace gr
{
class Context;
}

namespace lua
{
class LuaState;
}

namespace game
{

/**
 * The script face of the resource registry: a script table, stored as the global "res", whose
 * native functions load, draw, measure and play resources. It owns the one registry; native
 * code reaches it through getResources.
 *
 * Typed functions are called with a dot (res.useFont("big")); the drawing and measuring
 * functions that take a sprite name also accept a colon call. Argument type errors and the
 * registry's errors are thrown out of the function to the native code that ran the script.
 *
 * A sprite, composite sprite or font name that nothing loaded is no error (the registry draws
 * nothing, answers zeros or keeps the current font), but the debug log names it, once per
 * function and name, so that a misspelt name does not fail silently.
 */
class LuaResources : public lua::LuaObject
{
public:
	/** Registers the functions in the table and sets the global "res" to it. */
	LuaResources(lua::LuaState* state, gr::Context* context);
	~LuaResources() override;

	Resources& getResources() { return m_resources; }

	void setMasterVolume(float volume);
	float getMasterVolume() const;

private:
	Resources m_resources;
	/** The unknown names the debug log has told of. */
	UnknownNames m_unknownNames;

	/** Tells the debug log of an unknown name once: "res.<function>: <what>\n". */
	void reportOnce(const char* function, const lang::String& name, const char* what, const char* outcome);
	/** Reports name when the debug log is on and no sprite or composite sprite has it. */
	void checkSpriteName(const char* function, const lang::String& name, const char* outcome);

	// Typed script functions: arguments by position with exact types.
	void setPath(const lang::String& folder);
	void createAudioOutput(float channels, float bitsPerSample, float samplesPerSecond);
	void createAudioInput(float channels, float bitsPerSample, float samplesPerSecond);
	void releaseSpriteSheet(const lang::String& file);
	void releaseCompoSpriteSet(const lang::String& file);
	void releaseFont(const lang::String& file);
	void releaseTextGroupSet(const lang::String& file);
	void loadLocale(const lang::String& setKey, const lang::String& code);
	void useLocale(const lang::String& code);
	void useFont(const lang::String& key);
	void setClipRect(float x, float y, float width, float height);
	lang::String getString(const lang::String& setKey, const lang::String& id);
	void stopAudio(const lang::String& name);
	void stopAllAudio();
	float getStringWidth(const lang::String& text);
	float getFontMaxAscending();
	float getFontMaxDescending();
	float getFontLeading();
	float getFontTracking();
	float getFontHeight();
	lang::String getLocale();
	void startAudioOutput();
	void stopAudioOutput();
	void startAudioInput();
	void stopAudioInput();
	void setTrackVolume(float volume, float track);
	float getTrackVolume(float track);
	bool hasAudioDevice();
	bool openURL(const lang::String& url);

	// Raw script functions: they read the stack themselves and return their result count.
	int createSpriteSheet(lua::LuaState* state);
	int createCompoSpriteSet(lua::LuaState* state);
	int createBitmapFont(lua::LuaState* state);
	int createSystemFont(lua::LuaState* state);
	int createTextGroupSet(lua::LuaState* state);
	int createAudio(lua::LuaState* state);
	int drawSprite(lua::LuaState* state);
	int drawString(lua::LuaState* state);
	int playAudio(lua::LuaState* state);
	int isAudioPlaying(lua::LuaState* state);
	int getSpriteBounds(lua::LuaState* state);
	int getSpritePivot(lua::LuaState* state);
	int getCompoSpriteBounds(lua::LuaState* state);
	int getCompoSpriteData(lua::LuaState* state);

	void registerFunctions();

	LuaResources(const LuaResources&) = delete;
	LuaResources& operator=(const LuaResources&) = delete;
};

} // game

#endif
