// The game table's drawing functions: objects, 2D shapes and the render state, trajectories and
// the particle controls. The work is done by ObjectDrawing, Trajectories and Particles.
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <numbers/DrawingNumbers.h>
#include <numbers/ScriptNumbers.h>
#include <drawing/GameRenderState.h>
#include <drawing/ObjectDrawing.h>
#include <game/CompoSpriteSet.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>
#include <gr/Context.h>
#include <gr/Image.h>
#include <gr/RenderState2D.h>
#include <gr/Texture.h>
#include <lang/HashtableIterator.h>
#include <lua/LuaMethodDispatcher.h>
#include <lua/LuaState.h>
#include <math/float4.h>
#include <cmath>

namespace
{

/** A colour channel shifted into place; values outside 0 to 255 spill into their neighbours. */
unsigned channel(float value, int shift) { return unsigned(scriptInt(value)) << shift; }

} // namespace

// ---- Objects ----

void GameLua::drawGame()
{
	refreshObjectDrawables();
	gr::RenderState2D& state = *m_context->getRenderState2D();
	ObjectDrawing::View view;
	view.left = m_topLeft[0];
	view.top = m_topLeft[1];
	view.worldScale = m_worldScale;
	bool trajectoriesDrawn = false;

	// Integer keys hash to themselves, so the table's own order draws z orders 0, 1, 2, ... upwards.
	for (lang::HashtableIterator<int, lang::Array<lang::String>> layer(zOrderLists()); layer.valid(); layer.next())
	{
		const lang::Array<lang::String>& names = layer.value();
		bool maskedUsed = false;
		for (int i = 0; i < names.size(); ++i)
		{
			GameRenderState::setTranslation(state, -view.left, -view.top);
			GameRenderState::setScale(state, view.worldScale, view.worldScale);
			RenderObjectData* object = objects().get(names[i]);
			if (object == nullptr)
				continue;
			// The trails go under the first flying character or creature and everything after it.
			if (!trajectoriesDrawn && (object->isFlyer || object->isCreature))
			{
				GameRenderState::setAngle(state, 0);
				drawTrajectories();
				trajectoriesDrawn = true;
			}
			GameRenderState::setAngle(state, object->angle);
			float px, py;
			ObjectDrawing::pivotOf(*object, &px, &py);
			GameRenderState::setPivot(state, px, py);
			if (object->texture != nullptr && !object->isCompoSprite)
			{
				m_maskedImage->add(object->x * float(ObjectDrawing::PIXELS_PER_UNIT),
					object->y * float(ObjectDrawing::PIXELS_PER_UNIT), object->texture, object->sprite);
				maskedUsed = true;
			}
			else
			{
				drawCompoOrNormalSprite(*object, false);
			}
		}
		// The layer's masked objects go to the device in one batch, above its other objects.
		if (maskedUsed)
			m_maskedImage->render();
	}
	if (m_inGameParticles)
		m_particleManager->draw(m_context, true);
}

void GameLua::drawCompoOrNormalSprite(RenderObjectData& object, bool ignoreObjectScale)
{
	ObjectDrawing::View view;
	view.left = m_topLeft[0];
	view.top = m_topLeft[1];
	view.worldScale = m_worldScale;
	ObjectDrawing::drawObject(m_context, object, ignoreObjectScale, view);
}

void GameLua::drawCompoSpriteLua(lang::String name, float x, float y)
{
	if (m_resources == nullptr)
		return;
	game::CompoSpriteSet* set = m_resources->findCompoSpriteSet(name);
	game::CompoSprite* compo = set != nullptr ? set->getCompoSprite(name) : nullptr;
	if (compo != nullptr)
		ObjectDrawing::drawCompoParts(m_context, *compo, x, y);
}

// ---- 2D shapes and the render state ----

void GameLua::drawTexturedRect(lang::String name, float x1, float y1, float x2, float y2, bool)
{
	gr::RenderState2D& state = *m_context->getRenderState2D();
	GameRenderState::reset(state);
	game::SpriteSheet* sheet = m_resources != nullptr ? m_resources->findSpriteSheet(name) : nullptr;
	game::Sprite* sprite = sheet != nullptr ? sheet->getSprite(name) : nullptr;
	gr::Image* image = sheet != nullptr ? sheet->getImage() : nullptr;
	gr::Texture* texture = image != nullptr ? image->getTexture() : nullptr;
	if (sprite == nullptr || texture == nullptr)
		return;
	// The sheet's image is fixed to the camera: it scrolls with the top-left point.
	const math::float4 mapping(float(texture->width()), float(texture->height()),
		m_topLeft[0] - float(sprite->getPositionInSheetX()), m_topLeft[1] - float(sprite->getPositionInSheetY()));
	m_context->texturizeRect2D(image, mapping, scriptInt(x1), scriptInt(y1), scriptInt(x2 - x1), scriptInt(y2 - y1));
}

void GameLua::drawRect(float r, float g, float b, float a, float x1, float y1, float x2, float y2, bool keepRenderState)
{
	if (!keepRenderState)
		GameRenderState::reset(*m_context->getRenderState2D());
	const unsigned colour =
		channel(a * 255.f, 24) | channel(r * 255.f, 16) | channel(g * 255.f, 8) | channel(b * 255.f, 0);
	m_context->fillRect2D(colour, scriptInt(x1), scriptInt(y1), scriptInt(x2 - x1), scriptInt(y2 - y1));
}

void GameLua::drawLine2D(float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a)
{
	const unsigned colour = channel(a, 24) | channel(r, 16) | channel(g, 8) | channel(b, 0);
	m_context->drawLine2D(colour, scriptInt(x0), scriptInt(y0), scriptInt(x1), scriptInt(y1), scriptInt(width));
}

int GameLua::setRenderState(lua::LuaState* script)
{
	lua_State* lua = script->lua();
	const int count = script->top();
	gr::RenderState2D& state = *m_context->getRenderState2D();
	// Pair by pair: a wrong argument leaves the pairs before it stored.
	if (count >= 2)
	{
		const float x = lua::LuaArgument<float>::read(lua, 1), y = lua::LuaArgument<float>::read(lua, 2);
		GameRenderState::setTranslation(state, x, y);
	}
	if (count >= 4)
	{
		const float x = lua::LuaArgument<float>::read(lua, 3), y = lua::LuaArgument<float>::read(lua, 4);
		GameRenderState::setScale(state, x, y);
	}
	if (count >= 5)
		GameRenderState::setAngle(state, lua::LuaArgument<float>::read(lua, 5));
	if (count >= 7)
	{
		const float x = lua::LuaArgument<float>::read(lua, 6), y = lua::LuaArgument<float>::read(lua, 7);
		GameRenderState::setPivot(state, x, y);
	}
	return 0;
}

// ---- Trajectories ----

void GameLua::startNewTrajectory() { m_trajectories.startNew(); }

void GameLua::addToTrajectory(float which, float x, float y) { m_trajectories.addPoint(which, x, y); }

void GameLua::addPuffToTrajectory(float which, float x, float y) { m_trajectories.addPuff(which, x, y); }

void GameLua::drawTrajectories() { m_trajectories.draw(m_resources); }

// ---- Particles ----

void GameLua::setMenuParticlesScale(float scale) { m_particleManager->setMenuScale(scale); }

void GameLua::clearParticles() { m_particleManager->clearAll(); }

void GameLua::updateMenuParticles(float dt) { m_particleManager->update(dt, false, m_context); }

void GameLua::drawMenuParticles() { m_particleManager->draw(m_context, false); }

void GameLua::drawLevelParticles(float layer)
{
	if (m_inGameParticles)
		m_particleManager->drawLevelParticles(m_context, true, scriptInt(std::floor(layer)));
}

void GameLua::setParticleSystemLimits(float minX, float maxX) { m_particleManager->setLevelLimits(minX, maxX); }

void GameLua::setLevelLimits(float left, float top, float right, float)
{
	m_particleManager->setLevelLimits(left, right);
	m_gameWorld->setLevelLimits(scriptInt(left), scriptInt(right), scriptInt(top));
}
