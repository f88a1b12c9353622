/*
 * Creates, moves and draws the sprite particles that scripts request through the Lua method
 * addParticles. A request finds its system's description in the cache, or reads it from the game's
 * Lua tables, and adds randomised particles to either the general or the level list. update ages
 * and moves both lists and removes what has expired, while the two draw methods each show one of
 * them. World mode applies the limits, the camera and the layers; the other mode scales by screen
 * height and menu scale instead.
 */
#include <particles/Particles.h>
#include <numbers/DrawingNumbers.h>
#include <game/Anchor.h>
#include <game/Resources.h>
#include <game/Sprite.h>
#include <gr/Context.h>
#include <gr/RenderState2D.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/Math.h>
#include <lang/throwError.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <math/RandomUtil.h>
#include <cmath>

namespace
{

/** Radians per degree: the float pi over 180 (0.017453292). */
const float s_degreesToRadians = lang::Math::PI / 180.f;
/** Screen-mode movement is scaled by the screen height over this. */
const float s_menuHeightFactor = 0.0013020834f;

// For optional keys: one that is missing or not a number gives the fallback.
float numberOr(const lua::LuaTable& table, const char* key, float fallback)
{
	return table.isNumber(key) ? table.getNumber(key) : fallback;
}

// Interpolates linearly, so between(10, 30, 0.25) is 15.
float between(float low, float high, float r) { return low + r * (high - low); }

/** The 1-based frame of an animation of n sprites played over the lifetime, at fraction t of it. */
int frameAt(float t, int n)
{
	// With 4 sprites, a fraction of 0.3 gives ceil(1.2), frame 2. Fraction 0 would give frame 0
	// and is raised to 1 below; the negated test also sends a NaN there.
	const float k = std::ceil(t * float(n));
	if (!(k > 1.f))
		return 1;
	if (k >= float(n))
		return n;
	return int(k);
}

} // namespace

Particles::Particles(lua::LuaState* state, lua::LuaTable* game, game::Resources* resources) :
	lua::LuaObject(state),
	m_game(game),
	m_resources(resources),
	m_menuScale(1.f),
	m_minX(0),
	m_maxX(0),
	m_spriteGeneration(resources != nullptr ? resources->getSpriteGeneration() : 0)
{
	// Scripts reach this object as "particles", both as a global and, when there is a game table,
	// as a member of it.
	registerMethod("addParticles", this, &Particles::addParticles);
	state->globals().setTable("particles", *this);
	if (m_game != nullptr)
		m_game->setTable("particles", *this);
}

Particles::~Particles() = default;

// Until this is called both limits are 0, so a particle that is checked against them is dropped
// unless its x is exactly 0.
void Particles::setLevelLimits(float minX, float maxX)
{
	m_minX = minX;
	m_maxX = maxX;
}

game::Sprite* Particles::spriteOf(const lang::String& name) const
{
	return m_resources != nullptr ? m_resources->getSprite(name) : nullptr;
}

// Particles keep sprite pointers, which may be out of date once the registry's generation changes.
// They are then looked up again by name, so the names must stay with the particles; a name no
// longer found gives null, which drawing skips.
void Particles::refreshSprites()
{
	if (m_resources == nullptr || m_resources->getSpriteGeneration() == m_spriteGeneration)
		return;
	m_spriteGeneration = m_resources->getSpriteGeneration();
	for (lang::Array<ParticleData>* list : {&m_particles, &m_levelParticles})
		for (int i = 0; i < list->size(); ++i)
			(*list)[i].sprite = spriteOf((*list)[i].spriteName);
}

ParticleSystemData* Particles::cachedSystem(const lang::String& name) const { return m_systems.get(name); }

// Returns the cached record or builds it from the Lua description. Throws when the description
// lists no sprites; nothing is cached then, so the next request reads the description again.
ParticleSystemData* Particles::system(const lang::String& name)
{
	if (ParticleSystemData* cached = m_systems.get(name))
		return cached;

	// Every lookup that can fail comes before the record is cached.
	const lua::LuaTable description = m_game->getTable("particleTable").getTable("particles").getTable(name);
	const lua::LuaTable sprites = description.getTable("sprites");
	const int spriteCount = sprites.size();
	if (spriteCount == 0)
		lang::throwError(lang::Exception(lang::Format("Particle system {0} has no sprites", name)));

	lang::Ptr<ParticleSystemData> data = new ParticleSystemData;
	data->name = name;
	for (int i = 1; i <= spriteCount; ++i)
		data->sprites.add(sprites.getString(i));
	// Lua lets a number pass as a string, so the extra test keeps a numeric value from being read
	// as an animation name.
	data->animateByLifeTime = description.isString("animation") && !description.isNumber("animation") &&
		description.getString("animation") == lang::String("lifeTime");
	data->minVel = description.getNumber("minVel");
	data->maxVel = description.getNumber("maxVel");
	// Spin speeds are used as given; only the four emitter and start angles below are converted
	// from degrees to radians.
	data->minAngleVel = description.getNumber("minAngleVel");
	data->maxAngleVel = description.getNumber("maxAngleVel");
	data->minScaleBegin = description.getNumber("minScaleBegin");
	data->maxScaleBegin = description.getNumber("maxScaleBegin");
	data->minScaleEnd = description.getNumber("minScaleEnd");
	data->maxScaleEnd = description.getNumber("maxScaleEnd");
	data->lifeTime = description.getNumber("lifeTime");
	data->gravityX = description.getNumber("gravityX");
	data->gravityY = description.getNumber("gravityY");
	data->minAngleEmitter = description.getNumber("minAngleEmitter") * s_degreesToRadians;
	data->maxAngleEmitter = description.getNumber("maxAngleEmitter") * s_degreesToRadians;
	data->minAngle = description.getNumber("minAngle") * s_degreesToRadians;
	data->maxAngle = description.getNumber("maxAngle") * s_degreesToRadians;
	data->ignoreLimits = description.isBoolean("ignoreLimits") && description.getBoolean("ignoreLimits");
	data->emitAreaScaleX = numberOr(description, "emitAreaScaleX", 1.f);
	data->emitAreaScaleY = numberOr(description, "emitAreaScaleY", 1.f);
	m_systems[name] = data;
	// Without a registry nothing is drawn at all: only names missing from one are worth a line.
	if (lang::Debug::enabled() && m_resources != nullptr)
		reportUnknownSprites(*data);
	return data;
}

// Runs when a system is built, not for each particle. Particles with an unknown sprite are still
// created and age like the others.
void Particles::reportUnknownSprites(const ParticleSystemData& system)
{
	for (int i = 0; i < system.sprites.size(); ++i)
	{
		const lang::String& sprite = system.sprites[i];
		if (spriteOf(sprite) == nullptr)
			m_unknownNames.tellOnce("addParticles", sprite,
				lang::Format("addParticles: particle system \"{0}\" names no loaded sprite \"{1}\"; its particles with "
							 "that sprite are not drawn",
					system.name, sprite)
					.format());
	}
}

// Adds up to amount particles around (x, y). A request that would take the list past HALVING_COUNT
// is halved once, then cut to the room left under LIST_LIMIT. The two lists are counted
// separately, so a full one does not hold back the other.
void Particles::addParticles(lang::String name, float amount, float x, float y, float width, float height, float angle,
	bool level, bool noLimitCheck)
{
	lang::Array<ParticleData>& list = level ? m_levelParticles : m_particles;
	const float count = float(list.size());
	if (amount + count > float(HALVING_COUNT))
		amount *= 0.5f;
	if (amount + count > float(LIST_LIMIT))
		amount = float(LIST_LIMIT) - count;

	// Looked up before the amount is tested, so a system without sprites raises its error even
	// when nothing would be added.
	ParticleSystemData* data = system(name);
	// Written as a negation so that a NaN amount also returns here.
	if (!(amount > 0.f))
		return;

	const int spriteCount = data->sprites.size();
	const float c = std::cos(angle), s = std::sin(angle);
	// A fractional amount rounds up: 2.5 runs for i = 0, 1 and 2. A particle dropped by the limits
	// still uses up its turn, so fewer may be added.
	for (int i = 0; amount > float(i) && list.size() < LIST_LIMIT; ++i)
	{
		ParticleData p;
		// Level particles fall on layer 1 or 2 with about equal chance. The others stay on layer
		// 1, the one draw asks for.
		p.layer = level && math::RandomUtil::random() <= 0.5f ? 2 : 1;
		// The offset is centred on the emitter and then turned by angle, in radians. With width
		// 100, area scale 1 and a draw of 0.75, dx is 25.
		const float dx = width * data->emitAreaScaleX * (math::RandomUtil::random() - 0.5f);
		const float dy = height * data->emitAreaScaleY * (math::RandomUtil::random() - 0.5f);
		p.x = x + dx * c - dy * s;
		p.y = y + dx * s + dy * c;
		if (!noLimitCheck && (p.x > m_maxX || p.x < m_minX))
			continue;

		const float direction = between(data->minAngleEmitter, data->maxAngleEmitter, math::RandomUtil::random());
		const float speed = between(data->minVel, data->maxVel, math::RandomUtil::random());
		p.velocityX = speed * std::cos(direction);
		p.velocityY = speed * std::sin(direction);
		p.angle = between(data->minAngle, data->maxAngle, math::RandomUtil::random());
		p.angularVelocity = between(data->minAngleVel, data->maxAngleVel, math::RandomUtil::random());
		p.scaleBegin = between(data->minScaleBegin, data->maxScaleBegin, math::RandomUtil::random());
		p.scaleEnd = between(data->minScaleEnd, data->maxScaleEnd, math::RandomUtil::random());
		p.scale = p.scaleBegin;
		p.age = 0;
		p.lifeTime = data->lifeTime;
		// Frame 1 matches sprite index 0, where lifetime animation starts; update changes the
		// sprite only when the frame number differs.
		p.frame = 1;
		p.system = data;
		p.animateByLifeTime = data->animateByLifeTime;

		// A draw that rounds up to 1.0 would pick one past the last sprite.
		int index = 0;
		if (!data->animateByLifeTime)
		{
			// With 4 sprites, a draw of 0.6 gives int(2.4), index 2.
			index = int(math::RandomUtil::random() * float(spriteCount));
			if (index >= spriteCount)
				index = spriteCount - 1;
		}
		p.systemName = name;
		p.spriteName = data->sprites[index];
		p.sprite = spriteOf(p.spriteName);
		list.add(p);
	}
}

void Particles::update(float dt, bool world, gr::Context* context)
{
	updateParticles(m_particles, dt, world, context);
	updateParticles(m_levelParticles, dt, world, context);
}

void Particles::updateParticles(lang::Array<ParticleData>& list, float dt, bool world, gr::Context* context)
{
	// Outside the world, movement follows the screen height: the factor is about 1 at 768 pixels
	// and about 2 at 1536. Velocities themselves stay unscaled.
	const float f = world || context == nullptr ? 1.f : float(context->height()) * s_menuHeightFactor;
	for (int i = 0; i < list.size();)
	{
		ParticleData& p = list[i];
		p.age += dt;
		// A particle whose age equals its lifetime is still kept for this step. World particles
		// also end once y exceeds 0 or x leaves the limits, including those added with
		// noLimitCheck.
		if (p.age > p.lifeTime || (world && (p.y > 0 || p.x < m_minX || p.x > m_maxX)))
		{
			// The index stays put because another particle may now occupy this slot; p must not be
			// used after the removal.
			list.remove(i);
			continue;
		}
		// Velocity changes before position, so gravity acts within the same step: from rest, with
		// gravity 10 and dt 0.1, velocity becomes 1 and the particle moves 0.1 times f.
		p.velocityY += p.system->gravityY * dt;
		p.velocityX += p.system->gravityX * dt;
		p.y += p.velocityY * dt * f;
		p.x += p.velocityX * dt * f;
		p.angle += dt * p.angularVelocity;
		// A lifetime of 0 or less counts as over.
		const float t = p.lifeTime > 0 ? p.age / p.lifeTime : 1.f;
		// A particle going from scale 1 to 0.5 has scale 0.75 halfway through its life.
		p.scale = p.scaleBegin + t * (p.scaleEnd - p.scaleBegin);
		if (p.animateByLifeTime)
		{
			const lang::Array<lang::String>& sprites = p.system->sprites;
			const int k = frameAt(t, sprites.size());
			// The sprite is looked up by name only when the frame changes, not at every step.
			if (k != p.frame)
			{
				p.spriteName = sprites[k - 1];
				p.sprite = spriteOf(p.spriteName);
				p.frame = k;
			}
		}
		++i;
	}
}

void Particles::draw(gr::Context* context, bool world, const Camera& camera)
{
	drawParticles(m_particles, context, world, 1, camera);
}

// The layer selects particles only in world mode; otherwise the whole level list is drawn whatever
// layer is passed.
void Particles::drawLevelParticles(gr::Context* context, bool world, int layer, const Camera& camera)
{
	drawParticles(m_levelParticles, context, world, layer, camera);
}

void Particles::drawParticles(
	lang::Array<ParticleData>& list, gr::Context* context, bool world, int layer, const Camera& camera)
{
	// Must precede the loop, which uses the stored sprite pointers directly.
	refreshSprites();
	// A reference to the context's own state: the changes below act on the context and are undone
	// by the reset after the loop.
	gr::RenderState2D& state = *context->getRenderState2D();
	const game::Anchor centred(game::Anchor::VPIVOT, game::Anchor::HPIVOT);
	const float left = camera.left;
	const float top = camera.top;
	const float worldScale = camera.worldScale;
	for (int i = 0; i < list.size(); ++i)
	{
		const ParticleData& p = list[i];
		if (p.sprite == nullptr || (world && p.layer != layer))
			continue;
		// Positions are divided by the scale: a particle of scale 0 has nothing to show.
		const float scale = world ? p.scale : m_menuScale * p.scale;
		if (!DrawingNumbers::isUsableDivisor(scale))
			continue;
		if (world)
		{
			state.setTranslation(-left / scale, -top / scale);
			// The layer number multiplies the scale, so layer 2 is drawn at twice the scale of
			// layer 1.
			const float drawn = worldScale * scale * float(layer);
			state.setScale(drawn, drawn);
		}
		else
		{
			state.setScale(scale, scale);
		}
		state.setAngle(p.angle);
		state.setPivot(float(p.sprite->getPivotX()), float(p.sprite->getPivotY()));
		// Dividing by the scale cancels the state's scaling of the position, so scale affects the
		// size alone: in menu mode, x 100 at scale 2 is passed as 50 and lands at 100 again.
		p.sprite->draw(context, p.x / scale, p.y / scale, centred);
	}
	state = gr::RenderState2D();
}

// Removes the live particles of both lists but keeps the cached system descriptions.
void Particles::clearAll()
{
	m_particles.resize(0);
	m_levelParticles.resize(0);
}

// The next request for a system reads its Lua description again, so changes made to the table take
// effect from then on.
void Particles::clearParticleCache() { m_systems.clear(); }
