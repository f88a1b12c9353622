/*
 * Supplies the arithmetic the particle renderers share: the roll for upright sprites, quad
 * corners, texture cell origins, conversion to bytes and shorts, and buffer limits. It holds no
 * state of its own. A renderer sizes its buffer with capacity() and then bounds its loops with the
 * two limit functions.
 */
#include "ParticleQuad.h"
#include <lang/Float.h>
#include <math.h>

namespace hgr
{

float ParticleQuad::rollAngle(const ParticleSystem::Description& d, const Camera& camera)
{
	if (d.textureView != ParticleSystem::VIEW_WORLDUP)
		return 0.f;
	const math::float3x4& world = camera.worldTransform();
	const math::float3 X = world.getColumn(0);
	const math::float3 Y = world.getColumn(1);
	const math::float3 Z = world.getColumn(2);
	// The world's up projected onto the image plane.
	const math::float3 t = math::normalize0(math::float3(-Z.y * Z.x, 1.f - Z.y * Z.y, -Z.y * Z.z));
	// When the camera looks straight up or down, Z.y is 1 or -1 and the projection vanishes;
	// taking Y instead gives a roll of 0.
	const math::float3 r = math::dot(t, t) > lang::Float::MIN_VALUE ? t : Y;
	float c = math::dot(r, Y);
	// Rounding can push the dot product of unit vectors just past 1, where acosf would return NaN.
	c = c < -1.f ? -1.f : (c > 1.f ? 1.f : c);
	const float roll = acosf(c);
	return math::dot(r, X) < 0.f ? -roll : roll;
}

void ParticleQuad::frameOrigin(const ParticleSystem::Description& d, int frame, float* u, float* v)
{
	const int frames = d.frameOffsets.size() / 2;
	if (frames < 1)
	{
		*u = 0.f;
		*v = 0.f;
		return;
	}
	if (frame < 0)
		frame = 0;
	else if (frame >= frames)
		frame = frames - 1;
	*u = d.frameOffsets[2 * frame];
	*v = d.frameOffsets[2 * frame + 1];
}

void ParticleQuad::corners(const math::float3& p, const math::float3& a, const math::float3& b, math::float3* out)
{
	out[0] = p - a + b;
	out[1] = p + a + b;
	out[2] = p + a - b;
	out[3] = p - a - b;
}

void ParticleQuad::stretchedCorners(const ParticleSystem::Particle& particle, const math::float3x4& view,
	const math::float3& p, float h, math::float3* out)
{
	const math::float3 a = particle.stretch * view.rotate(particle.velocity);
	// A quarter turn of a in the image plane gives the width direction, whose length stays h
	// however fast the particle moves.
	const math::float3 b = h * math::normalize0(math::float3(-a.y, a.x, 0.f));
	corners(p, a, b, out);
}

unsigned int ParticleQuad::channel(float value)
{
	const float v = value * 255.f;
	// Written as a negation so that NaN also gives 0. A value of 0.5 becomes 127.5 and then 127.
	if (!(v > 0.f))
		return 0;
	if (v >= 255.f)
		return 255;
	return static_cast<unsigned int>(v);
}

short ParticleQuad::toShort(float value)
{
	if (!(value > -32768.f))
		return value != value ? 0 : -32768;
	if (value >= 32767.f)
		return 32767;
	return static_cast<short>(static_cast<int>(value));
}

int ParticleQuad::capacity(const ParticleSystem::Description& d)
{
	// Widened before multiplying, since the product of two ints can overflow.
	const long long n = static_cast<long long>(d.systemMaxEmissions) * d.emissionMaxParticles;
	const int max = ParticleSystem::Description::MAX_COUNT;
	return n < 0 ? 0 : (n > max ? max : static_cast<int>(n));
}

int ParticleQuad::emissionLimit(const ParticleSystem::Description& d, int emissions)
{
	return emissions < d.systemMaxEmissions ? emissions : d.systemMaxEmissions;
}

int ParticleQuad::particleLimit(const ParticleSystem::Description& d, int particles)
{
	return particles < d.emissionMaxParticles ? particles : d.emissionMaxParticles;
}

} // hgr
