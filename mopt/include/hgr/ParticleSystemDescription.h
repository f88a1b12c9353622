#ifndef HGR_PARTICLESYSTEMDESCRIPTION_H
#define HGR_PARTICLESYSTEMDESCRIPTION_H

#include <gr/BaseTexture.h>
#include <gr/Shader.h>
#include <hgr/ParticleSystem.h>
#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <math/Domain.h>
#include <math/float3.h>

namespace io
{
class InputStream;
class PropertyParser;
}

namespace hgr
{

/**
 * The parsed form of a particle description file (property text): count limits, value
 * domains, gravity and wind, texture animation, kill policies, texture and shader names,
 * the texture and shader objects once loaded, and the frame table the system computes.
 */
class ParticleSystem::Description : public lang::Object
{
public:
	/** Largest emission count and particles per emission; also their largest product. */
	enum
	{
		MAX_COUNT = 10922
	};
	/** Largest number of texture frames (a 256 by 256 grid). */
	enum
	{
		MAX_TEXTURE_FRAMES = 65536
	};
	/** Largest description file read, in bytes. */
	enum
	{
		MAX_FILE_SIZE = 1 << 20
	};

	int systemMaxEmissions;
	math::Domain systemRate;
	math::Domain systemStopTime;
	math::Domain systemLifeTime;
	int emissionMaxParticles;
	math::Domain emissionRate;
	math::Domain emissionStopTime;
	math::Domain emissionLifeTime;
	math::Domain emissionPosition;
	math::Domain particleLifeTime;
	math::Domain particleStartVelocity;
	math::Domain particleStartPosition;
	math::Domain particleStartSize;
	math::Domain particleEndSize;
	math::Domain particleStartAlpha;
	math::Domain particleEndAlpha;
	math::Domain particleStartColor;
	math::Domain particleEndColor;
	math::Domain particleSpriteElasticity;
	math::Domain particleSpriteRotation;
	math::Domain particleSpriteStartRotationSpeed;
	math::Domain particleSpriteEndRotationSpeed;
	float gravity;
	math::float3 wind;
	float textureFrameRate;
	int textureFrames;
	lang::String textureName;
	lang::String shaderName;
	lang::Ptr<gr::BaseTexture> texture;
	lang::Ptr<gr::Shader> shader;
	AnimationType textureAnimation;
	ViewType textureView;
	KillType emissionLimitKill;
	KillType systemLimitKill;
	bool particleUpdateAlways;
	bool particleAlignedToUserNormal;
	math::float3 particleUserNormal;
	/** Side of one animation frame in texture coordinates. */
	float frameCellSize;
	/** (u, v) texture origin of each animation frame. */
	lang::Array<float> frameOffsets;

	/** Empty description: limits 0, domains NONE, enumerations without a valid value. */
	Description();
	~Description() override;

	/**
	 * Reads the whole stream as property text and fills every field that has a key, in a
	 * fixed key order. io::IOException at the first failure (a missing required key among
	 * them); the description is then partly filled.
	 */
	void read(io::InputStream* in);

	/**
	 * Validates the values read; io::IOException naming the file name at the first rule
	 * that fails.
	 */
	void check(const lang::String& name) const;

	// The reading operations below quote, as the file, the name of the stream that the last
	// read(io::InputStream*) read (the parser's name).

	/** Required 3-vector: three numbers separated by white space. */
	void read(io::PropertyParser& p, math::float3& v, const char* key);
	/** Optional 3-vector: defaultValue when the key is absent. */
	void readOpt(io::PropertyParser& p, math::float3& v, const char* key, const math::float3& defaultValue);
	/** Value domain: a type word (any case) and its parameters. */
	void read(io::PropertyParser& p, math::Domain& d, const char* key);
	/** Enumeration words, matched exactly in upper case. */
	void read(io::PropertyParser& p, KillType& k, const char* key);
	void read(io::PropertyParser& p, ViewType& v, const char* key);
	void read(io::PropertyParser& p, AnimationType& a, const char* key);

	Description(const Description&) = delete;
	Description& operator=(const Description&) = delete;

private:
	/** Name of the stream being read (the parser's name), quoted by the messages of reading. */
	lang::String m_fileName;
};

} // hgr

#endif
