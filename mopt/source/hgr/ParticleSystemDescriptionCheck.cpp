/*
 * Validates a particle system description and throws an io::IOException naming the system at the
 * first rule broken. It changes nothing, so it can be run at any time after the fields are set.
 * Single values and exclusive combinations are tested first, then the limits that build on them.
 */
#include <hgr/ParticleSystemDescription.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <math.h>

namespace hgr
{

namespace
{

// Only a domain of type CONSTANT counts as switched off; one of another type counts as in use,
// whatever its parameters are.
bool isConstantZero(const math::Domain& d) { return d.getType() == math::Domain::CONSTANT && d.getParameter(0) == 0.f; }

bool isSquareOfInteger(int n)
{
	// Zero and negative counts are refused before the square root is taken.
	if (n < 1)
		return false;
	// Adding 0.5 rounds to the nearest integer: 15 gives 4, and 4 * 4 is not 15, so it is refused,
	// while 16 passes. The product is unsigned because for the largest int the root rounds to
	// 46341, whose square exceeds the int range.
	const unsigned s = static_cast<unsigned>(sqrtf(static_cast<float>(n)) + 0.5f);
	return static_cast<unsigned>(n) == s * s;
}

[[noreturn]] void fail(const lang::Format& message) { lang::throwError(io::IOException(message)); }

} // namespace

void ParticleSystem::Description::check(const lang::String& name) const
{
	// Rotation is in use unless both of these domains are constant zero.
	const bool rotation = !(isConstantZero(particleSpriteRotation) && isConstantZero(particleSpriteStartRotationSpeed));
	const bool elasticity = !isConstantZero(particleSpriteElasticity);
	const double maxCount = MAX_COUNT;

	if (systemMaxEmissions < 1 || systemMaxEmissions > MAX_COUNT)
		fail(lang::Format("Invalid value in \"{0}\": SystemMaxEmissions={1} (out-of-range, max is {2})", name,
			double(systemMaxEmissions), maxCount));
	if (systemLimitKill == KILL_INVALID)
		fail(lang::Format("Invalid value  in \"{0}\": systemLimitKill invalid", name));
	if (emissionMaxParticles < 1 || emissionMaxParticles > MAX_COUNT)
		fail(lang::Format("Invalid value in \"{0}\": MaxParticles={1} (out-of-range, max is {2})", name,
			double(emissionMaxParticles), maxCount));
	if (emissionLimitKill == KILL_INVALID)
		fail(lang::Format("Invalid value  in \"{0}\": emissionLimitKill invalid", name));
	if (elasticity && rotation)
		fail(lang::Format(
			"Invalid combination in \"{0}\": Sprite rotation and elasticity are mutually exclusive", name));
	if (elasticity && particleAlignedToUserNormal)
		fail(lang::Format(
			"Invalid combination in \"{0}\": particleAlignedToUserNormal and elasticity are mutually exclusive", name));
	if (textureFrameRate < 0.f || textureFrameRate > 100.f)
		fail(lang::Format(
			"Invalid value in \"{0}\": textureFrameRate={1} (out-of-range 0-100)", name, double(textureFrameRate)));
	if (!isSquareOfInteger(textureFrames))
		fail(lang::Format(
			"Invalid value in \"{0}\": TextureFrames={1} (not square of integer)", name, double(textureFrames)));
	if (textureAnimation == ANIMATION_INVALID)
		fail(lang::Format("Invalid value  in \"{0}\": textureAnimation invalid", name));
	if (textureView == VIEW_INVALID)
		fail(lang::Format("Invalid value  in \"{0}\": particleView invalid", name));

	// The renderers' buffers hold every particle of every emission with 16-bit vertex
	// numbers, and the frame table holds every frame: both stay small and addressable.
	const long long particles = static_cast<long long>(systemMaxEmissions) * emissionMaxParticles;
	// Both factors are within MAX_COUNT by now, but their product may not be; it is formed in 64
	// bits so that it cannot wrap.
	if (particles > MAX_COUNT)
		fail(lang::Format("Invalid value in \"{0}\": SystemMaxEmissions*MaxParticles={1} (out-of-range, max is {2})",
			name, double(particles), maxCount));
	// Only perfect squares get this far, so this refuses just those that are too large.
	if (textureFrames > MAX_TEXTURE_FRAMES)
		fail(lang::Format("Invalid value in \"{0}\": TextureFrames={1} (out-of-range, max is {2})", name,
			double(textureFrames), double(MAX_TEXTURE_FRAMES)));
}

} // hgr
