#ifndef HGR_PARTICLEQUAD_H
#define HGR_PARTICLEQUAD_H

#include <hgr/Camera.h>
#include <hgr/ParticleSystem.h>
#include <hgr/ParticleSystemDescription.h>
#include <math/float3.h>
#include <math/float3x4.h>

namespace hgr
{

/** What the three particle renderers share: the view's roll, culling and the frame cells. */
class ParticleQuad
{
public:
	/** The angle that keeps sprites upright in the world under WORLDUP; 0 otherwise. */
	static float rollAngle(const ParticleSystem::Description& d, const Camera& camera);

	/** Nearest view-space z drawn: anything closer than this lies behind the front plane. */
	static float nearestZ(const Camera& camera) { return camera.front() + 1e-5f; }

	/** Texture origin (u, v) of the particle's frame; a frame outside the table is clamped to it. */
	static void frameOrigin(const ParticleSystem::Description& d, int frame, float* u, float* v);

	/**
	 * The corners c0..c3 of a particle stretched along its motion, in view space:
	 * p - a + b, p + a + b, p + a - b, p - a - b.
	 */
	static void stretchedCorners(const ParticleSystem::Particle& particle, const math::float3x4& view,
		const math::float3& p, float h, math::float3* corners);

	/** The corners p - a + b, p + a + b, p + a - b, p - a - b. */
	static void corners(const math::float3& p, const math::float3& a, const math::float3& b, math::float3* out);

	/** A colour channel (0 to 1) as a byte: times 255, clamped, truncated. */
	static unsigned int channel(float value);

	/** A value truncated toward zero and clamped to a signed 16-bit number (NaN gives 0). */
	static short toShort(float value);

	/**
	 * How many emissions, and particles per emission, the buffers hold: the description's
	 * limits (anything past them is not drawn).
	 */
	/**
	 * Particles the vertex buffer is made for: emissions times particles per emission, kept
	 * within the checked limit even for a description changed after its check.
	 */
	static int capacity(const ParticleSystem::Description& d);

	static int emissionLimit(const ParticleSystem::Description& d, int emissions);
	static int particleLimit(const ParticleSystem::Description& d, int particles);
};

} // hgr

#endif
