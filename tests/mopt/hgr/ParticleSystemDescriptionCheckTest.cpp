/*
 * Runs the rule check on descriptions that pass except for a small change, and compares the
 * exception's whole message. Each table case starts from a newly built passing description,
 * applies its function and then calls check, so no case can affect the next. One table holds
 * values that fail, a second holds values at or near the limits that pass, and the last test fixes
 * which rule wins when several are broken.
 */
#include <hgr/ParticleSystemDescription.h>
#include <io/IOException.h>
#include <functional>
#include <gtest/gtest.h>

using hgr::ParticleSystem;
using Description = hgr::ParticleSystem::Description;
using math::Domain;

namespace
{

Domain domain(Domain::DomainType type, float p0 = 0, float p1 = 0)
{
	Domain d;
	d.setType(type);
	d.setParameter(0, p0);
	d.setParameter(1, p1);
	return d;
}

/** A description that passes every rule: no rotation, no elasticity. */
lang::Ptr<Description> valid()
{
	// Has to pass every rule before a case changes it, or the cases would report this
	// description's failure instead of their own. Fields not set here, such as
	// particleSpriteEndRotationSpeed, keep the constructor's values.
	lang::Ptr<Description> d = new Description;
	d->systemMaxEmissions = 1;
	d->emissionMaxParticles = 1;
	d->systemLimitKill = ParticleSystem::KILL_NONE;
	d->emissionLimitKill = ParticleSystem::KILL_NONE;
	d->particleSpriteElasticity = domain(Domain::CONSTANT, 0);
	d->particleSpriteRotation = domain(Domain::CONSTANT, 0);
	d->particleSpriteStartRotationSpeed = domain(Domain::CONSTANT, 0);
	d->textureFrameRate = 10;
	d->textureFrames = 1;
	d->textureAnimation = ParticleSystem::ANIMATION_LOOP;
	d->textureView = ParticleSystem::VIEW_CAMERAUP;
	return d;
}

// Returns the message, or an empty string when check accepts the description. An exception of
// another type leaves this function and fails the test.
std::string checkError(const Description& d)
{
	try
	{
		d.check("a/fire.prt");
	}
	catch (const io::IOException& e)
	{
		return e.getMessage().format().c_str();
	}
	return "";
}

} // namespace

// The rules in their order: each case breaks one rule of a valid description.
TEST(ParticleSystemDescriptionCheckTest, RulesInOrderWithTheirMessages)
{
	struct Case
	{
		const char* what;
		std::function<void(Description&)> change;
		const char* message;
	};
	// Messages are compared to the last character, so the double space in some of them counts. The
	// counts of 10923 stand beside a partner of 1 and get their own field's message, not the one
	// for the product. Frame counts of 0 and -4 are refused by the square rule, although 0 is 0 x
	// 0.
	const Case cases[] = {
		{"max emissions 0", [](Description& d) { d.systemMaxEmissions = 0; },
			"Invalid value in \"a/fire.prt\": SystemMaxEmissions=0 (out-of-range, max is 10922)"},
		{"max emissions -3", [](Description& d) { d.systemMaxEmissions = -3; },
			"Invalid value in \"a/fire.prt\": SystemMaxEmissions=-3 (out-of-range, max is 10922)"},
		{"max emissions 10923", [](Description& d) { d.systemMaxEmissions = 10923; },
			"Invalid value in \"a/fire.prt\": SystemMaxEmissions=10923 (out-of-range, max is 10922)"},
		{"system kill", [](Description& d) { d.systemLimitKill = ParticleSystem::KILL_INVALID; },
			"Invalid value  in \"a/fire.prt\": systemLimitKill invalid"},
		{"max particles 0", [](Description& d) { d.emissionMaxParticles = 0; },
			"Invalid value in \"a/fire.prt\": MaxParticles=0 (out-of-range, max is 10922)"},
		{"max particles 10923", [](Description& d) { d.emissionMaxParticles = 10923; },
			"Invalid value in \"a/fire.prt\": MaxParticles=10923 (out-of-range, max is 10922)"},
		{"emission kill", [](Description& d) { d.emissionLimitKill = ParticleSystem::KILL_INVALID; },
			"Invalid value  in \"a/fire.prt\": emissionLimitKill invalid"},
		{"elasticity and rotation range 0 0",
			[](Description& d) {
				// A RANGE counts as rotation by its type alone, even from 0 to 0, whereas CONSTANT
				// 0 counts as none.
				d.particleSpriteElasticity = domain(Domain::CONSTANT, 0.5f);
				d.particleSpriteRotation = domain(Domain::RANGE, 0, 0);
			},
			"Invalid combination in \"a/fire.prt\": Sprite rotation and elasticity are mutually exclusive"},
		{"elasticity none and start rotation speed",
			[](Description& d) {
				// An elasticity of type NONE is not CONSTANT 0 and therefore counts as elasticity;
				// the start speed alone is then enough to clash.
				d.particleSpriteElasticity = Domain();
				d.particleSpriteStartRotationSpeed = domain(Domain::CONSTANT, 1);
			},
			"Invalid combination in \"a/fire.prt\": Sprite rotation and elasticity are mutually exclusive"},
		{"elasticity and aligned",
			[](Description& d) {
				// The end rotation speed has no part in the rotation rule, so this case gets past
				// that rule and fails at the alignment rule.
				d.particleSpriteElasticity = domain(Domain::RANGE, 0, 0);
				d.particleSpriteEndRotationSpeed = domain(Domain::RANGE, 1, 2);
				d.particleAlignedToUserNormal = true;
			},
			"Invalid combination in \"a/fire.prt\": particleAlignedToUserNormal and elasticity are mutually exclusive"},
		{"frame rate -0.5", [](Description& d) { d.textureFrameRate = -0.5f; },
			"Invalid value in \"a/fire.prt\": textureFrameRate=-0.5 (out-of-range 0-100)"},
		{"frame rate 100.5", [](Description& d) { d.textureFrameRate = 100.5f; },
			"Invalid value in \"a/fire.prt\": textureFrameRate=100.5 (out-of-range 0-100)"},
		{"frames 0", [](Description& d) { d.textureFrames = 0; },
			"Invalid value in \"a/fire.prt\": TextureFrames=0 (not square of integer)"},
		{"frames 2", [](Description& d) { d.textureFrames = 2; },
			"Invalid value in \"a/fire.prt\": TextureFrames=2 (not square of integer)"},
		{"frames 8", [](Description& d) { d.textureFrames = 8; },
			"Invalid value in \"a/fire.prt\": TextureFrames=8 (not square of integer)"},
		{"frames -4", [](Description& d) { d.textureFrames = -4; },
			"Invalid value in \"a/fire.prt\": TextureFrames=-4 (not square of integer)"},
		{"animation", [](Description& d) { d.textureAnimation = ParticleSystem::ANIMATION_INVALID; },
			"Invalid value  in \"a/fire.prt\": textureAnimation invalid"},
		{"view", [](Description& d) { d.textureView = ParticleSystem::VIEW_INVALID; },
			"Invalid value  in \"a/fire.prt\": particleView invalid"},
		// Added bounds: all particles of all emissions fit the renderers' 16-bit vertex
		// numbers, and the frame table stays small.
		{"emissions times particles",
			[](Description& d) {
				// Each factor is in range by itself; the product 10922 x 2 = 21844 is what fails.
				d.systemMaxEmissions = 10922;
				d.emissionMaxParticles = 2;
			},
			"Invalid value in \"a/fire.prt\": SystemMaxEmissions*MaxParticles=21844 (out-of-range, max is 10922)"},
		{"frames 257 squared", [](Description& d) { d.textureFrames = 257 * 257; },
			"Invalid value in \"a/fire.prt\": TextureFrames=66049 (out-of-range, max is 65536)"},
		{"frames 46340 squared", [](Description& d) { d.textureFrames = 46340 * 46340; },
			"Invalid value in \"a/fire.prt\": TextureFrames=2.1474e+09 (out-of-range, max is 65536)"},
	};
	// The last two cases are true squares, so only the upper limit can refuse them. 257 x 257 =
	// 66049 is the first square above 256 x 256 = 65536, and 46340 x 46340 = 2147395600 is the
	// largest square that fits a 32-bit int.
	for (const Case& c : cases)
	{
		lang::Ptr<Description> d = valid();
		c.change(*d);
		EXPECT_EQ(checkError(*d), c.message) << c.what;
	}
}

TEST(ParticleSystemDescriptionCheckTest, LimitsThatPass)
{
	struct Case
	{
		const char* what;
		std::function<void(Description&)> change;
	};
	// 10922 passes for either count because its partner is 1, which keeps the product at 10922
	// too.
	const Case cases[] = {
		{"max emissions 10922", [](Description& d) { d.systemMaxEmissions = 10922; }},
		{"max particles 10922", [](Description& d) { d.emissionMaxParticles = 10922; }},
		{"elasticity constant 0 with rotation",
			[](Description& d) {
				// Elasticity CONSTANT 0 means none, so it clashes with neither rotation nor
				// alignment.
				d.particleSpriteRotation = domain(Domain::RANGE, 1, 2);
				d.particleAlignedToUserNormal = true;
			}},
		{"elasticity with only end rotation speed",
			[](Description& d) {
				d.particleSpriteElasticity = domain(Domain::CONSTANT, 0.5f);
				d.particleSpriteEndRotationSpeed = domain(Domain::RANGE, 1, 2);
			}},
		{"frame rate 0", [](Description& d) { d.textureFrameRate = 0; }},
		{"frame rate 100", [](Description& d) { d.textureFrameRate = 100; }},
		{"frames 4", [](Description& d) { d.textureFrames = 4; }},
		{"frames 9", [](Description& d) { d.textureFrames = 9; }},
		{"frames 16", [](Description& d) { d.textureFrames = 16; }},
		{"frames 65536", [](Description& d) { d.textureFrames = 65536; }},
	};
	for (const Case& c : cases)
	{
		lang::Ptr<Description> d = valid();
		c.change(*d);
		EXPECT_EQ(checkError(*d), "") << c.what;
	}
}

TEST(ParticleSystemDescriptionCheckTest, OnlyTheFirstFailingRuleIsReported)
{
	lang::Ptr<Description> d = valid();
	// Two rules are broken at once, and only the message of the earlier one is expected.
	d->systemMaxEmissions = 0;
	d->textureFrames = 3;
	EXPECT_EQ(checkError(*d), "Invalid value in \"a/fire.prt\": SystemMaxEmissions=0 (out-of-range, max is 10922)");
	// A new description has zero emissions, so it stops at the first rule, before its invalid
	// animation and view are reached.
	lang::Ptr<Description> fresh = new Description;
	EXPECT_EQ(checkError(*fresh), "Invalid value in \"a/fire.prt\": SystemMaxEmissions=0 (out-of-range, max is 10922)");
}
