/*
 * Reads particle descriptions from text held in memory and checks the resulting fields or the
 * error messages. Many cases take a text that is known to read and change or remove one key, so
 * the outcome can be put down to that key. A helper turns the exception of a failing read into a
 * string for comparison. The later tests deal with the text as a whole: empty values at its end,
 * short input, a NUL byte, bad syntax and size.
 */
#include "DescriptionText.h"
#include <hgr/ParticleSystemDescription.h>
#include <io/IOException.h>
#include <io/PropertyParser.h>
#include <gtest/gtest.h>

using hgr::ParticleSystem;
using Description = hgr::ParticleSystem::Description;
using math::Domain;

namespace
{

lang::Ptr<Description> readText(const std::string& text, const std::string& name = "fire.prt")
{
	lang::Ptr<Description> d = new Description;
	TextStream in(text, name);
	d->read(&in);
	return d;
}

/** The message of the io::IOException that reading the text throws, or "" when it reads. */
std::string readError(const std::string& text, const std::string& name = "fire.prt")
{
	try
	{
		readText(text, name);
	}
	catch (const io::IOException& e)
	{
		return e.getMessage().format().c_str();
	}
	return "";
}

// Compares only the parameters listed, so a number that should have been dropped is noticed only
// when its place is listed with a 0.
void expectDomain(const Domain& d, Domain::DomainType type, std::vector<float> params)
{
	EXPECT_EQ(d.getType(), type);
	for (size_t i = 0; i < params.size(); ++i)
		EXPECT_FLOAT_EQ(d.getParameter(int(i)), params[i]) << "parameter " << i;
}

} // namespace

TEST(ParticleSystemDescriptionTest, ConstructorDefaults)
{
	// Maxima of 0 and the INVALID animation and view make a new description fail check until it
	// has been filled, while the emission kill type starts at NONE, which check accepts.
	lang::Ptr<Description> d = new Description;
	EXPECT_EQ(d->systemMaxEmissions, 0);
	EXPECT_EQ(d->emissionMaxParticles, 0);
	EXPECT_EQ(d->systemRate.getType(), Domain::NONE);
	EXPECT_EQ(d->textureAnimation, ParticleSystem::ANIMATION_INVALID);
	EXPECT_EQ(d->textureView, ParticleSystem::VIEW_INVALID);
	EXPECT_EQ(d->emissionLimitKill, ParticleSystem::KILL_NONE);
	EXPECT_EQ(d->frameOffsets.size(), 0);
	EXPECT_FALSE(d->texture);
	EXPECT_FALSE(d->shader);
}

TEST(ParticleSystemDescriptionTest, ValidFileFillsEveryField)
{
	lang::Ptr<Description> d = readText(DescriptionText::valid().text());
	EXPECT_EQ(d->systemMaxEmissions, 2);
	expectDomain(d->systemRate, Domain::CONSTANT, {1});
	expectDomain(d->systemStopTime, Domain::RANGE, {1, 2});
	expectDomain(d->systemLifeTime, Domain::CONSTANT, {5});
	EXPECT_EQ(d->emissionMaxParticles, 8);
	expectDomain(d->emissionRate, Domain::CONSTANT, {10});
	expectDomain(d->emissionStopTime, Domain::CONSTANT, {1});
	expectDomain(d->emissionLifeTime, Domain::CONSTANT, {2});
	expectDomain(d->emissionPosition, Domain::BOX, {-1, -1, -1, 1, 1, 1});
	expectDomain(d->particleLifeTime, Domain::RANGE, {0.5f, 1.5f});
	expectDomain(d->particleStartVelocity, Domain::SPHERE, {0, 0, 0, 1, 2});
	expectDomain(d->particleStartPosition, Domain::POINT, {0, 0, 0});
	expectDomain(d->particleStartSize, Domain::CONSTANT, {4});
	expectDomain(d->particleEndSize, Domain::CONSTANT, {8});
	expectDomain(d->particleStartAlpha, Domain::CONSTANT, {1});
	expectDomain(d->particleEndAlpha, Domain::CONSTANT, {0});
	expectDomain(d->particleStartColor, Domain::POINT, {1, 0.5f, 0});
	expectDomain(d->particleEndColor, Domain::POINT, {1, 1, 1});
	expectDomain(d->particleSpriteElasticity, Domain::CONSTANT, {0});
	expectDomain(d->particleSpriteRotation, Domain::RANGE, {0, 6.28f});
	expectDomain(d->particleSpriteStartRotationSpeed, Domain::CONSTANT, {0});
	expectDomain(d->particleSpriteEndRotationSpeed, Domain::CONSTANT, {0});
	EXPECT_FLOAT_EQ(d->gravity, -9.8f);
	EXPECT_TRUE(d->wind == math::float3(0.5f, 0, 0));
	EXPECT_FLOAT_EQ(d->textureFrameRate, 10);
	EXPECT_EQ(d->textureFrames, 4);
	EXPECT_EQ(d->textureAnimation, ParticleSystem::ANIMATION_LOOP);
	EXPECT_EQ(d->textureView, ParticleSystem::VIEW_CAMERAUP);
	EXPECT_EQ(d->emissionLimitKill, ParticleSystem::KILL_OLDEST);
	EXPECT_EQ(d->systemLimitKill, ParticleSystem::KILL_NONE);
	EXPECT_TRUE(d->particleUpdateAlways);
	EXPECT_STREQ(d->textureName.c_str(), "spark.png");
	EXPECT_STREQ(d->shaderName.c_str(), "additive");
	// The two optional keys are absent.
	EXPECT_FALSE(d->particleAlignedToUserNormal);
	EXPECT_TRUE(d->particleUserNormal == math::float3(0, 1, 0));
	// Throws when a rule is broken, and the exception fails the test, so no expectation is needed
	// around it.
	d->check("fire.prt");
}

TEST(ParticleSystemDescriptionTest, OptionalKeysAndWordsAreRead)
{
	// texturename is removed and put back as the last characters of the text, because only there
	// can a value be empty. The other keys get values that differ from those in the valid text, so
	// a key that is not read shows up.
	lang::Ptr<Description> d = readText(DescriptionText::valid()
											.set("particlealignedtousernormal", "yes")
											.set("particleusernormal", "0 0 1")
											.set("textureview", "WORLDUP")
											.set("textureanimation", "RANDOM")
											.set("emissionlimitkill", "RANDOM")
											.set("systemlimitkill", "OLDEST")
											.remove("texturename")
											.text() +
		"texturename=");
	EXPECT_TRUE(d->particleAlignedToUserNormal);
	EXPECT_TRUE(d->particleUserNormal == math::float3(0, 0, 1));
	EXPECT_EQ(d->textureView, ParticleSystem::VIEW_WORLDUP);
	EXPECT_EQ(d->textureAnimation, ParticleSystem::ANIMATION_RANDOM);
	EXPECT_EQ(d->emissionLimitKill, ParticleSystem::KILL_RANDOM);
	EXPECT_EQ(d->systemLimitKill, ParticleSystem::KILL_OLDEST);
	EXPECT_EQ(d->textureName.length(), 0);
}

TEST(ParticleSystemDescriptionTest, ValueForms)
{
	struct Case
	{
		const char* key;
		const char* value;
		Domain::DomainType type;
		std::vector<float> params;
	};
	// The type word may be in any case and may follow spaces. Numbers beyond the type's own are
	// dropped: RANGE 1 2 3 keeps 1 and 2 and leaves the third parameter at 0. A missing number
	// reads as 0, as in the bare CONSTANT.
	const Case cases[] = {
		{"systemrate", "range 1 2", Domain::RANGE, {1, 2}},
		{"systemrate", "RANGE 1 2 3", Domain::RANGE, {1, 2, 0}},
		{"systemrate", "CONSTANT", Domain::CONSTANT, {0}},
		{"systemrate", "  Triangle_2D 1 2 3 4 5 6", Domain::TRIANGLE_2D, {1, 2, 3, 4, 5, 6}},
		{"systemrate", "NONE 7", Domain::NONE, {0}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.value);
		lang::Ptr<Description> d = readText(DescriptionText::valid().set(c.key, c.value).text());
		// systemRate is compared whatever key the case names, so each case has to use systemrate.
		expectDomain(d->systemRate, c.type, c.params);
	}
	EXPECT_TRUE(readText(DescriptionText::valid().set("wind", "0 -9.8 0").text())->wind == math::float3(0, -9.8f, 0));
	// As with domains, a number too many is ignored rather than refused.
	EXPECT_TRUE(readText(DescriptionText::valid().set("wind", "1 2 3 4").text())->wind == math::float3(1, 2, 3));
}

TEST(ParticleSystemDescriptionTest, KeysInAnyCaseAreFound)
{
	// The lower-case keys are taken out first, so the values can come only from the added lines; 3
	// also differs from the 2 of the valid text.
	std::string text = DescriptionText::valid().remove("systemmaxemissions").remove("wind").text();
	text += "SystemMaxEmissions = 3\nWIND=1 1 1\n";
	lang::Ptr<Description> d = readText(text);
	EXPECT_EQ(d->systemMaxEmissions, 3);
	EXPECT_TRUE(d->wind == math::float3(1, 1, 1));
}

TEST(ParticleSystemDescriptionTest, ReadingErrors)
{
	struct Case
	{
		const char* key;
		const char* value; // null: the key is left out
		const char* message;
	};
	// A lone dot, two dots and an exponent without digits (2ex) are not numbers. Unlike domain
	// types, the kill, view and animation words must match whole and in case: none, worldup and
	// LOOPS are refused. The wording for a missing key depends on its kind: number, boolean, or
	// value for vectors, domains, words and names.
	const Case cases[] = {
		{"wind", "1 . 3", "Failed to parse 3-vector wind in file fire.prt"},
		{"particleusernormal", "0 1 2ex", "Failed to parse 3-vector particleusernormal in file fire.prt"},
		{"systemrate", "LINEAR 1 2", "Invalid value domain type string in variable systemrate in file fire.prt"},
		{"systemrate", "RANGE 1 ..", "Failed to parse value domain systemrate in file fire.prt"},
		{"systemlimitkill", "none", "Failed to read KillType systemlimitkill from fire.prt"},
		{"textureview", "worldup", "Failed to read ViewType textureview from fire.prt"},
		{"textureanimation", "LOOPS", "Failed to read AnimationType textureanimation from fire.prt"},
		{"systemmaxemissions", "2.5",
			"Failed to parse integer systemmaxemissions from \"fire.prt\" (number is not integer)"},
		{"gravity", "heavy", "Failed to parse number gravity from \"fire.prt\""},
		{"particleupdatealways", "maybe", "Failed to parse boolean particleupdatealways from \"fire.prt\""},
		// Missing required keys of every kind name the key and the file.
		{"systemmaxemissions", nullptr, "Failed to parse number, no key systemmaxemissions in \"fire.prt\""},
		{"particleupdatealways", nullptr, "Failed to parse boolean, no key particleupdatealways in \"fire.prt\""},
		{"emissionposition", nullptr, "Failed to parse value, no key emissionposition in \"fire.prt\""},
		{"wind", nullptr, "Failed to parse value, no key wind in \"fire.prt\""},
		{"textureview", nullptr, "Failed to parse value, no key textureview in \"fire.prt\""},
		{"texturename", nullptr, "Failed to parse value, no key texturename in \"fire.prt\""},
		{"shadername", nullptr, "Failed to parse value, no key shadername in \"fire.prt\""},
	};
	for (const Case& c : cases)
	{
		DescriptionText text = DescriptionText::valid();
		if (c.value != nullptr)
			text.set(c.key, c.value);
		else
			text.remove(c.key);
		// The null value is replaced before printing, since a null char pointer must not be
		// streamed.
		EXPECT_EQ(readError(text.text()), c.message) << c.key << "=" << (c.value ? c.value : "(absent)");
	}
}

// Puts systemrate back as the last characters of the text, so nothing follows the equals sign. A
// missing type word has its own message, apart from the one for an unknown word such as LINEAR.
TEST(ParticleSystemDescriptionTest, EmptyDomainHasNoTypeWord)
{
	// A value is empty only at the end of the text: white space after "=" runs into the next line.
	EXPECT_EQ(readError(DescriptionText::valid().remove("systemrate").text() + "systemrate="),
		"Failed to value domain type string from variable systemrate in file fire.prt");
}

TEST(ParticleSystemDescriptionTest, FailedWordLeavesTheNoValidValue)
{
	lang::Ptr<Description> d = new Description;
	io::PropertyParser p("systemlimitkill=OLDEST\nemissionlimitkill=ALL\n", "x.prt");
	// Starts at a valid value to show that a failed read does not keep it: ALL is no kill word, so
	// the variable ends as INVALID and a caller that catches the exception cannot go on with the
	// old value. The same parser still serves the next key.
	ParticleSystem::KillType k = ParticleSystem::KILL_OLDEST;
	EXPECT_THROW(d->read(p, k, "emissionlimitkill"), io::IOException);
	EXPECT_EQ(k, ParticleSystem::KILL_INVALID);
	d->read(p, k, "systemlimitkill");
	EXPECT_EQ(k, ParticleSystem::KILL_OLDEST);
}

TEST(ParticleSystemDescriptionTest, ShortReadFailsBeforeParsing)
{
	lang::Ptr<Description> d = new Description;
	TextStream in("systemmaxemissions=1\n", "short.prt", 3);
	try
	{
		d->read(&in);
		FAIL() << "no exception";
	}
	catch (const io::IOException& e)
	{
		EXPECT_STREQ(e.getMessage().format().c_str(), "Failed to read particle system short.prt");
	}
	// The text holds the value 1 for this field, yet it stays 0: the read fails before any key is
	// taken from the text.
	EXPECT_EQ(d->systemMaxEmissions, 0);
}

TEST(ParticleSystemDescriptionTest, NulByteEndsTheText)
{
	std::string text = DescriptionText::valid().remove("shadername").text();
	// The NUL is added as a std::string of length 1, because appending a literal that begins with
	// it would stop at once and add nothing. The key behind it must not be found.
	text += std::string(1, '\0') + "shadername=additive\n";
	EXPECT_EQ(readError(text), "Failed to parse value, no key shadername in \"fire.prt\"");
}

TEST(ParticleSystemDescriptionTest, SyntaxErrorFailsInTheParser)
{
	const std::string error = readError("systemmaxemissions 2\n");
	EXPECT_NE(error.find("Missing \"systemmaxemissions=<value>\" on line"), std::string::npos) << error;
}

TEST(ParticleSystemDescriptionTest, SizeBeyondThePoolIsReadAndBeyondTheLimitRefused)
{
	// Far larger than the 64 KiB scratch pool: read without touching memory past it.
	std::string big = DescriptionText::valid().text();
	// The added line is a comment to the parser, so its 200000 characters change the size of the
	// text but not the values.
	big += "-- " + std::string(200000, 'x') + "\n";
	EXPECT_EQ(readText(big)->systemMaxEmissions, 2);

	// One byte over the limit. Spaces hold no key, so without the size test the message would name
	// a missing key instead.
	std::string huge = std::string(Description::MAX_FILE_SIZE + 1, ' ');
	EXPECT_EQ(readError(huge, "huge.prt"), "Particle system huge.prt is too large");
}
