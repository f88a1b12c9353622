#ifndef HGR_PARTICLESYSTEM_H
#define HGR_PARTICLESYSTEM_H

#include <gr/Primitive.h>
#include <hgr/Visual.h>
#include <lang/Array.h>
#include <lang/Ptr.h>
#include <math/float3.h>
#include <math/float3x3.h>

namespace gr
{
class Context;
class Shader;
}

namespace hgr
{

class ResourceManager;

/**
 * A cloud of textured quads described by a particle description file. The system loads and
 * checks the description, binds its texture and shader through a resource manager and draws
 * the particles of its emission list with the renderer the context's platform calls for.
 * It does not simulate: an application fills the emission list.
 */
class ParticleSystem : public Visual
{
public:
	/** What happens when a count limit is reached; 3 marks a field that holds no value. */
	enum KillType : int
	{
		KILL_NONE = 0,
		KILL_OLDEST = 1,
		KILL_RANDOM = 2,
		KILL_INVALID = 3
	};

	/** How sprites are turned: with the camera, or kept upright in the world. */
	enum ViewType : int
	{
		VIEW_CAMERAUP = 0,
		VIEW_WORLDUP = 1,
		VIEW_INVALID = 2
	};

	/** How the texture frames advance. */
	enum AnimationType : int
	{
		ANIMATION_LOOP = 0,
		ANIMATION_LIFE = 1,
		ANIMATION_RANDOM = 2,
		ANIMATION_INVALID = 3
	};

	class Description;

	/** One particle as the renderers read it. */
	class Particle
	{
	public:
		/** Angle in radians added to the view's roll. */
		float rotation;
		/** 0: a square facing the viewer; else the factor turning velocity into the quad's half-length. */
		float stretch;
		/** Edge length of the square; half of it is the half-width of a stretched quad. */
		float size;
		float red;
		float green;
		float blue;
		float alpha;
		/** Index into the description's frame table (clamped to it when drawn). */
		int frame;
		math::float3 velocity;
		math::float3 position;
		/** Own axes (right, up, normal as columns) for particles aligned to the user normal. */
		math::float3x3 orientation;

		Particle();
	};

	/** A group of particles. */
	class Emission
	{
	public:
		lang::Array<Particle> particles;
	};

	/**
	 * Loads the description file name (see load); class NODE_PARTICLESYSTEM.
	 * io::IOException for a file that cannot be read or fails its check.
	 */
	ParticleSystem(gr::Context* context, const lang::String& name, ResourceManager* manager,
		const lang::String& texturePath, const lang::String& shaderPath);

	/**
	 * Shares the other system's description and copies the node part (children cloned);
	 * starts with no emissions, new stop and life times and the other's user-normal basis.
	 */
	ParticleSystem(const ParticleSystem& other);

	~ParticleSystem() override;

	ParticleSystem& operator=(const ParticleSystem&) = delete;

	Node* clone() const override;

	/**
	 * Reads and checks the description file, then takes its texture and shader from the
	 * manager (the default manager over context when null), looking in texturePath and
	 * shaderPath, or in the file's own folder where these are empty.
	 */
	void load(gr::Context* context, const lang::String& name, ResourceManager* manager, const lang::String& texturePath,
		const lang::String& shaderPath);

	/** Empties the emission list and draws new stop and life times. */
	void restart();

	/** Reserves particle storage up to the limits and rebuilds the frame table. */
	void refreshCachedValues();

	/** Appends the description's shader. */
	void getShaders(lang::Array<gr::Shader*>& shaders) override;

	/** Draws the particles when the shader's priority is pass and there is an emission. */
	void render(gr::Context* context, Camera* camera, int pass) override;

	/** Does nothing: the bound encloses everything. */
	void computeBound() override;

	/** The live emissions, filled by the application. */
	lang::Array<Emission>& emissions() { return m_emissions; }
	const lang::Array<Emission>& emissions() const { return m_emissions; }

	Description* description() const { return m_description; }

	/** -Float::MAX_VALUE after restart; 0 once render has passed its pass and emission tests. */
	float renderMark() const { return m_renderMark; }
	float systemStopTime() const { return m_systemStopTime; }
	float systemLifeTime() const { return m_systemLifeTime; }
	const math::float3x3& userNormalBasis() const { return m_userNormalBasis; }

	/** The renderers' vertex buffer, made on the first draw; null before. */
	gr::Primitive* primitive() const { return m_primitive; }

private:
	lang::Ptr<Description> m_description;
	lang::Array<Emission> m_emissions;
	float m_renderMark;
	float m_systemStopTime;
	float m_systemLifeTime;
	math::float3x3 m_userNormalBasis;
	lang::Ptr<gr::Primitive> m_primitive;

	void renderN3D(gr::Context* context, Camera* camera);
	void renderGLES2(gr::Context* context, Camera* camera);
	void renderDX(gr::Context* context, Camera* camera);
};

} // hgr

#endif
