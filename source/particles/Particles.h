#ifndef PARTICLES_H
#define PARTICLES_H

#include <drawing/Camera.h>
#include <game/UnknownNames.h>
#include <lua/LuaObject.h>
#include <lang/Array.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace game
{
class Resources;
class Sprite;
}
namespace gr
{
class Context;
}

/**
 * One particle system as the scripts describe it in particleTable.particles[name], read once and
 * then cached by name. Angles are kept in radians. Shared by the cache and the particles made
 * from it, so a record dropped from the cache lives exactly as long as its particles.
 */
class ParticleSystemData : public lang::Object
{
public:
	lang::String name;
	lang::Array<lang::String> sprites;
	bool animateByLifeTime = false;
	float minVel = 0, maxVel = 0;
	float minAngleVel = 0, maxAngleVel = 0;
	float minScaleBegin = 0, maxScaleBegin = 0;
	float minScaleEnd = 0, maxScaleEnd = 0;
	float lifeTime = 0;
	float gravityX = 0, gravityY = 0;
	float minAngleEmitter = 0, maxAngleEmitter = 0;
	float minAngle = 0, maxAngle = 0;
	bool ignoreLimits = false;
	float emitAreaScaleX = 1.f, emitAreaScaleY = 1.f;
};

/** One live particle: positions in world pixels (level) or screen pixels (menus). */
struct ParticleData
{
	lang::String systemName;
	lang::String spriteName;
	float x = 0, y = 0;
	float velocityX = 0, velocityY = 0;
	float angle = 0;
	float angularVelocity = 0;
	float scaleBegin = 0, scaleEnd = 0, scale = 0;
	/**
	 * The sprite of spriteName; null when the registry has none (the particle is not drawn). The
	 * manager looks it up again before drawing once the registry may have freed it.
	 */
	game::Sprite* sprite = nullptr;
	float age = 0;
	float lifeTime = 0;
	/** 1-based index of the current sprite among the system's sprites. */
	int frame = 1;
	/** 1, or 2 for the near layer of the level list. */
	int layer = 1;
	lang::Ptr<ParticleSystemData> system;
	bool animateByLifeTime = false;
};

/**
 * The game's particle effects: sprites that fly under gravity, spin, change scale and die after a
 * lifetime. Scripts start them with particles.addParticles; the main list is drawn over the level
 * or, for menus, in screen space; the level list holds two layers drawn separately. Each list is
 * kept small (a request that would pass 40 particles is halved, and a list never passes 125).
 */
class Particles : public lua::LuaObject
{
public:
	enum
	{
		/** A request that would take its list above this many particles is halved. */
		HALVING_COUNT = 40,
		/** No list holds more particles than this. */
		LIST_LIMIT = 125
	};

	/**
	 * Registers "addParticles" in its own table and publishes the table as "particles" in the
	 * globals and in the game table, whose "particleTable" describes the systems (without a game
	 * table no system is described).
	 */
	Particles(lua::LuaState* state, lua::LuaTable* game, game::Resources* resources);
	~Particles() override;

	/**
	 * Script function "addParticles": starts amount particles (a fraction counts as one more) of
	 * the named system in the emit rectangle of width x height centred on (x, y) and turned by
	 * angle (radians), into the level list (level) or the main list. Unless noLimitCheck, particles
	 * born outside the horizontal level limits are skipped. A system the tables do not describe,
	 * or one without sprites, is a script error and nothing is added or cached.
	 */
	void addParticles(lang::String name, float amount, float x, float y, float width, float height, float angle,
		bool level, bool noLimitCheck);

	void setMenuScale(float scale) { m_menuScale = scale; }
	void setLevelLimits(float minX, float maxX);

	/** Advances the main list, then the level list; world mode also drops particles that leave the level. */
	void update(float dt, bool world, gr::Context* context);
	/**
	 * Draws the main list (world mode: as layer 1 over the level, seen by the camera; else in
	 * screen space).
	 */
	void draw(gr::Context* context, bool world, const Camera& camera);
	/** Draws the level particles of one layer. */
	void drawLevelParticles(gr::Context* context, bool world, int layer, const Camera& camera);
	void clearAll();
	/** Forgets the cached systems, so the next "addParticles" reads the tables again. */
	void clearParticleCache();

	const lang::Array<ParticleData>& particles() const { return m_particles; }
	const lang::Array<ParticleData>& levelParticles() const { return m_levelParticles; }
	/** The cached system of that name, or null. */
	ParticleSystemData* cachedSystem(const lang::String& name) const;
	float menuScale() const { return m_menuScale; }
	float minX() const { return m_minX; }
	float maxX() const { return m_maxX; }

private:
	lua::LuaTable* m_game;
	game::Resources* m_resources;
	float m_menuScale;
	float m_minX;
	float m_maxX;
	lang::Array<ParticleData> m_particles;
	lang::Array<ParticleData> m_levelParticles;
	lang::Hashtable<lang::String, lang::Ptr<ParticleSystemData>, lang::Hash<lang::String>> m_systems;
	/** The registry's sprite generation at which the particles' sprites were looked up. */
	unsigned m_spriteGeneration;
	/** The sprite names of systems that nothing loaded, which the debug log has told of. */
	game::UnknownNames m_unknownNames;

	/** The cached system, or the one read from the script tables and cached now. */
	ParticleSystemData* system(const lang::String& name);
	void updateParticles(lang::Array<ParticleData>& list, float dt, bool world, gr::Context* context);
	void drawParticles(
		lang::Array<ParticleData>& list, gr::Context* context, bool world, int layer, const Camera& camera);
	game::Sprite* spriteOf(const lang::String& name) const;
	/** Names in the debug log, once each, the system's sprites that nothing loaded. */
	void reportUnknownSprites(const ParticleSystemData& system);
	/** Looks every particle's sprite up again once the registry may have freed sprites. */
	void refreshSprites();

	Particles(const Particles&) = delete;
	Particles& operator=(const Particles&) = delete;
};

#endif
