// The game table's drawing functions: objects, 2D shapes and the render state, trajectories and
// the particle controls. The work is done by ScenePass, ObjectDrawing, ScreenShapes, Trajectories and
// Particles.
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <numbers/ScriptNumbers.h>
#include <drawing/ObjectDrawing.h>
#include <drawing/ScenePass.h>
#include <drawing/ScreenShapes.h>
#include <game/Resources.h>
#include <gr/Context.h>
#include <lang/Debug.h>
#include <gr/RenderState2D.h>
#include <lua/LuaMethodDispatcher.h>
#include <lua/LuaState.h>
#include <cmath>

// ---- Objects ----

void GameLua::drawGame()
{
	refreshObjectDrawables();
	ScenePass::draw(m_context, camera(), zOrderLists(), objects(), *m_maskedImage, m_trajectories, m_resources);
	// The true picks the in-game particles, drawn after the scene pass; drawMenuParticles passes
	// false for the menu's.
	if (m_inGameParticles)
		m_particleManager->draw(m_context, true, camera());
}

void GameLua::drawCompoOrNormalSprite(RenderObjectData& object, bool ignoreObjectScale)
{
	ObjectDrawing::drawObject(m_context, object, ignoreObjectScale, camera());
}

void GameLua::drawCompoSpriteLua(lang::String name, float x, float y)
{
	// Leaving here without a registry also keeps the name from being reported as unknown.
	if (m_resources == nullptr)
		return;
	// The draw call stands first in the condition, so it runs whether or not debugging is on; only
	// the report depends on that.
	if (!ObjectDrawing::drawCompoSprite(m_context, m_resources, name, x, y) && lang::Debug::enabled())
		m_unknownNames.reportOnce("drawCompoSprite", name, "composite sprite", "nothing is drawn");
}

// ---- 2D shapes and the render state ----

void GameLua::drawTexturedRect(lang::String name, float x1, float y1, float x2, float y2, bool)
{
	// The unnamed last argument has no effect.
	const bool known = ScreenShapes::texturedRect(m_context, m_resources, camera(), name, x1, y1, x2, y2);
	// Without a registry nothing is drawn at all: only names missing from one are worth a line.
	if (!known && m_resources != nullptr && lang::Debug::enabled())
		m_unknownNames.reportOnce("drawTexturedRect", name, "sprite", "nothing is drawn");
}

void GameLua::drawRect(float r, float g, float b, float a, float x1, float y1, float x2, float y2, bool keepRenderState)
{
	ScreenShapes::fillRect(m_context, r, g, b, a, x1, y1, x2, y2, keepRenderState);
}

void GameLua::drawLine2D(float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a)
{
	ScreenShapes::line(m_context, x0, y0, x1, y1, width, r, g, b, a);
}

// Takes up to seven numbers from the script: translation (1, 2), scale (3, 4), angle (5) and pivot
// (6, 7). A half-given pair is ignored: with six arguments the translation, scale and angle are
// set and the pivot stays as it was.
int GameLua::setRenderState(lua::LuaState* script)
{
	lua_State* lua = script->lua();
	const int count = script->top();
	gr::RenderState2D& state = *m_context->getRenderState2D();
	// Pair by pair: a wrong argument leaves the pairs before it stored.
	if (count >= 2)
	{
		// Both numbers are read before the setter runs, so a wrong y leaves the whole pair
		// unchanged.
		const float x = lua::LuaArgument<float>::read(lua, 1), y = lua::LuaArgument<float>::read(lua, 2);
		state.setTranslation(x, y);
	}
	if (count >= 4)
	{
		const float x = lua::LuaArgument<float>::read(lua, 3), y = lua::LuaArgument<float>::read(lua, 4);
		state.setScale(x, y);
	}
	if (count >= 5)
		state.setAngle(lua::LuaArgument<float>::read(lua, 5));
	if (count >= 7)
	{
		const float x = lua::LuaArgument<float>::read(lua, 6), y = lua::LuaArgument<float>::read(lua, 7);
		state.setPivot(x, y);
	}
	// No results are handed back to the script.
	return 0;
}

// ---- Trajectories ----

void GameLua::startNewTrajectory() { m_trajectories.startNew(); }

void GameLua::addToTrajectory(float which, float x, float y) { m_trajectories.addPoint(which, x, y); }

void GameLua::addPuffToTrajectory(float which, float x, float y) { m_trajectories.addPuff(which, x, y); }

// drawGame passes these same trajectories to the scene pass; this call draws them on their own.
void GameLua::drawTrajectories() { m_trajectories.draw(m_resources); }

// ---- Particles ----

void GameLua::setMenuParticlesScale(float scale) { m_particleManager->setMenuScale(scale); }

void GameLua::clearParticles() { m_particleManager->clearAll(); }

// The false picks the menu's particles. GameLua::update advances the in-game ones with true, and
// only while physics is enabled.
void GameLua::updateMenuParticles(float dt) { m_particleManager->update(dt, false, m_context); }

void GameLua::drawMenuParticles() { m_particleManager->draw(m_context, false, camera()); }

void GameLua::drawLevelParticles(float layer)
{
	// Rounding down comes before the conversion, so layer 2.7 becomes 2 and -0.5 becomes -1, where
	// cutting off the fraction would give 0.
	if (m_inGameParticles)
		m_particleManager->drawLevelParticles(m_context, true, scriptInt(std::floor(layer)), camera());
}

void GameLua::setParticleSystemLimits(float minX, float maxX) { m_particleManager->setLevelLimits(minX, maxX); }

void GameLua::setLevelLimits(float left, float top, float right, float)
{
	// This replaces the range last given to setParticleSystemLimits, since both end in the same
	// call.
	m_particleManager->setLevelLimits(left, right);
	// The world takes whole numbers in the order left, right, top; the fourth argument of this
	// function is not used.
	m_gameWorld->setLevelLimits(scriptInt(left), scriptInt(right), scriptInt(top));
}
