/*
 * Loads a particle system's settings from a property text. The public read copies the whole stream
 * into a scratch buffer, hands the text to one parser and fills the fields in turn, and the
 * overload of read for each field follows from its type. All keys are required except the two for
 * the user normal. Any failure throws an io::IOException partway, so fields read before it keep
 * their new values. Ranges and combinations are not judged here; that is the work of check().
 */
#include <hgr/ParticleSystemDescription.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <io/PropertyParser.h>
#include <lang/ByteTempBuffer.h>
#include <lang/Float.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <string.h>

namespace hgr
{

namespace
{

// The order of the words is the order of the enumerators, because the index found is cast straight
// to the enum: "OLDEST" at index 1 becomes KillType(1). The INVALID enumerator is passed as the
// word count, so a new word needs its enumerator placed before INVALID.
const char* const KILL_WORDS[] = {"NONE", "OLDEST", "RANDOM"};
const char* const VIEW_WORDS[] = {"CAMERAUP", "WORLDUP"};
const char* const ANIMATION_WORDS[] = {"LOOP", "LIFE", "RANDOM"};

/** Longest domain type word kept; a longer word is cut and then matches no type. */
const int MAX_TYPE_WORD = 255;

[[noreturn]] void fail(const char* pattern, const char* key, const lang::String& file)
{
	// Patterns take the key as {0} and the file as {1}. Being noreturn, this lets callers go on
	// without a return or an else.
	lang::throwError(io::IOException(lang::Format(pattern, key, file)));
}

/**
 * The value text of a required key. The parser gives no text for a missing key; that fails
 * here, naming the key and the file, as a missing number does in the parser itself.
 */
const char* requiredValue(io::PropertyParser& p, const char* key, const lang::String& file)
{
	const char* value = p.getString(key);
	if (value == nullptr)
		fail("Failed to parse value, no key {0} in \"{1}\"", key, file);
	return value;
}

/** Index of the word that equals text exactly, or count when none does. */
int findWord(const char* const* words, int count, const char* text)
{
	// The match is case-sensitive, unlike domain type words, which are upper-cased first: "oldest"
	// matches nothing and yields count.
	for (int i = 0; i < count; ++i)
		if (strcmp(words[i], text) == 0)
			return i;
	return count;
}

} // namespace

// A description that was never read does not pass check(): the zero counts and the INVALID
// enumerators set here are all refused there.
ParticleSystem::Description::Description() :
	systemMaxEmissions(0),
	emissionMaxParticles(0),
	gravity(0.f),
	wind(0.f, 0.f, 0.f),
	textureFrameRate(0.f),
	textureFrames(0),
	textureAnimation(ANIMATION_INVALID),
	textureView(VIEW_INVALID),
	emissionLimitKill(KILL_NONE),
	systemLimitKill(KILL_INVALID),
	particleUpdateAlways(false),
	particleAlignedToUserNormal(false),
	particleUserNormal(0.f, 1.f, 0.f),
	frameCellSize(0.f)
{
}

ParticleSystem::Description::~Description() {}

void ParticleSystem::Description::read(io::InputStream* in)
{
	const lang::String streamName = in->toString();
	const int n = in->available();
	// The text goes through the scratch pool; a size the pool (or a description) could never
	// need is refused before anything is taken from it.
	if (n < 0 || n > MAX_FILE_SIZE)
		lang::throwError(io::IOException(lang::Format("Particle system {0} is too large", streamName)));
	// One byte more than the stream holds, for the terminator that the String constructor needs,
	// as it gets no length.
	lang::ByteTempBuffer buffer(n + 1);
	// A short read is an error, so a truncated text is never parsed.
	if (in->read(buffer.data(), n) != n)
		lang::throwError(io::IOException(lang::Format("Failed to read particle system {0}", streamName)));
	buffer.data()[n] = 0;
	const lang::String text(reinterpret_cast<const char*>(buffer.data()));

	io::PropertyParser p(text, streamName);
	// Must come before the reads below: the helpers put m_fileName into their error messages.
	m_fileName = streamName;

	systemMaxEmissions = p.getInt("systemmaxemissions");
	read(p, systemRate, "systemrate");
	read(p, systemStopTime, "systemstoptime");
	read(p, systemLifeTime, "systemlifetime");
	emissionMaxParticles = p.getInt("emissionmaxparticles");
	read(p, emissionRate, "emissionrate");
	read(p, emissionStopTime, "emissionstoptime");
	read(p, emissionLifeTime, "emissionlifetime");
	read(p, emissionPosition, "emissionposition");
	// Without the key the flag is false; it is set either way, so reading into a used description
	// leaves no old value behind.
	particleAlignedToUserNormal =
		p.hasKey("particlealignedtousernormal") ? p.getBoolean("particlealignedtousernormal") : false;
	readOpt(p, particleUserNormal, "particleusernormal", math::float3(0.f, 1.f, 0.f));
	read(p, particleLifeTime, "particlelifetime");
	read(p, particleStartVelocity, "particlestartvelocity");
	read(p, particleStartPosition, "particlestartposition");
	read(p, particleStartSize, "particlestartsize");
	read(p, particleEndSize, "particleendsize");
	read(p, particleStartAlpha, "particlestartalpha");
	read(p, particleEndAlpha, "particleendalpha");
	read(p, particleStartColor, "particlestartcolor");
	read(p, particleEndColor, "particleendcolor");
	read(p, particleSpriteElasticity, "particlespriteelasticity");
	read(p, particleSpriteRotation, "particlespriterotation");
	read(p, particleSpriteStartRotationSpeed, "particlespritestartrotationspeed");
	read(p, particleSpriteEndRotationSpeed, "particlespriteendrotationspeed");
	gravity = p.getFloat("gravity");
	read(p, wind, "wind");
	textureFrameRate = p.getFloat("textureframerate");
	textureFrames = p.getInt("textureframes");
	read(p, textureAnimation, "textureanimation");
	read(p, textureView, "textureview");
	read(p, emissionLimitKill, "emissionlimitkill");
	read(p, systemLimitKill, "systemlimitkill");
	particleUpdateAlways = p.getBoolean("particleupdatealways");
	textureName = requiredValue(p, "texturename", m_fileName);
	shaderName = requiredValue(p, "shadername", m_fileName);
}

void ParticleSystem::Description::read(io::PropertyParser& p, math::float3& v, const char* key)
{
	// Each parse moves text past the number it took, so "0 1 0" fills x, y and z in turn. Anything
	// after the third number is ignored.
	const char* text = requiredValue(p, key, m_fileName);
	for (int i = 0; i < 3; ++i)
	{
		int error = 0;
		v[i] = lang::Float::parse(text, &text, &error);
		if (error != 0)
			fail("Failed to parse 3-vector {0} in file {1}", key, m_fileName);
	}
}

void ParticleSystem::Description::readOpt(
	io::PropertyParser& p, math::float3& v, const char* key, const math::float3& defaultValue)
{
	// The default stands in only for a missing key; a key with a malformed value still fails.
	if (!p.hasKey(key))
		v = defaultValue;
	else
		read(p, v, key);
}

void ParticleSystem::Description::read(io::PropertyParser& p, math::Domain& d, const char* key)
{
	const char* text = requiredValue(p, key, m_fileName);
	char word[MAX_TYPE_WORD + 1];
	// The scan leaves text just behind the type word, where the parameters start.
	if (lang::String::scanString(text, word, sizeof(word), &text) == 0)
		fail("Failed to value domain type string from variable {0} in file {1}", key, m_fileName);
	const math::Domain::DomainType type = math::Domain::toDomainType(lang::String(word).toUpperCase().c_str());
	if (type == math::Domain::UNKNOWN)
		fail("Invalid value domain type string in variable {0} in file {1}", key, m_fileName);
	d.setType(type);
	// The type alone decides how many numbers must follow; too few is an error, and extra ones are
	// not looked at.
	const int count = math::Domain::getParameterCount(type);
	for (int i = 0; i < count; ++i)
	{
		int error = 0;
		const float value = lang::Float::parse(text, &text, &error);
		if (error != 0)
			fail("Failed to parse value domain {0} in file {1}", key, m_fileName);
		d.setParameter(i, value);
	}
}

void ParticleSystem::Description::read(io::PropertyParser& p, KillType& k, const char* key)
{
	const int i = findWord(KILL_WORDS, KILL_INVALID, requiredValue(p, key, m_fileName));
	// Assigned before the test, so after a failure the field holds KILL_INVALID and not its former
	// value.
	k = KillType(i);
	if (i == KILL_INVALID)
		fail("Failed to read KillType {0} from {1}", key, m_fileName);
}

void ParticleSystem::Description::read(io::PropertyParser& p, ViewType& v, const char* key)
{
	const int i = findWord(VIEW_WORDS, VIEW_INVALID, requiredValue(p, key, m_fileName));
	// As with KillType, an unknown word leaves VIEW_INVALID behind before the throw.
	v = ViewType(i);
	if (i == VIEW_INVALID)
		fail("Failed to read ViewType {0} from {1}", key, m_fileName);
}

void ParticleSystem::Description::read(io::PropertyParser& p, AnimationType& a, const char* key)
{
	// "LIFE" is found at index 1 and becomes AnimationType(1); an unknown word gives
	// ANIMATION_INVALID and fails below.
	const int i = findWord(ANIMATION_WORDS, ANIMATION_INVALID, requiredValue(p, key, m_fileName));
	a = AnimationType(i);
	if (i == ANIMATION_INVALID)
		fail("Failed to read AnimationType {0} from {1}", key, m_fileName);
}

} // hgr
