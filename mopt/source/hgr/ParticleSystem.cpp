/*
 * Loads a particle system's description, texture and shader, prepares its emission arrays and
 * frame table, and passes drawing to the renderer for the context's platform. Loading runs in a
 * fixed order: read, check, fetch resources, refreshCachedValues(), restart(). Copies share one
 * Description, while emissions, random times and the normal basis belong to each instance. After a
 * load or a copy there are no emissions, and render() draws nothing until some exist.
 */
#include <hgr/DefaultResourceManager.h>
#include <hgr/ParticleSystem.h>
#include <hgr/ParticleSystemDescription.h>
#include <gr/PlatformCode.h>
#include <io/FileInputStream.h>
#include <io/PathName.h>
#include <lang/Debug.h>
#include <lang/Float.h>
#include <math.h>

namespace hgr
{

namespace
{

/** Longest folder kept for the texture and shader look-ups, as a path name can hold. */
const int MAX_FOLDER = 249;

lang::String folderOr(const lang::String& path, const lang::String& fallback)
{
	// An explicit path wins; an empty one falls back to the folder of the particle file.
	lang::String folder = path.length() > 0 ? path : fallback;
	if (folder.length() > MAX_FOLDER)
		folder.resize(MAX_FOLDER);
	return folder;
}

int clampCount(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

} // namespace

ParticleSystem::Particle::Particle() :
	rotation(0.f),
	stretch(0.f),
	size(0.f),
	red(0.f),
	green(0.f),
	blue(0.f),
	alpha(0.f),
	frame(0),
	velocity(0.f, 0.f, 0.f),
	position(0.f, 0.f, 0.f),
	orientation(1.f)
{
}

ParticleSystem::ParticleSystem(gr::Context* context, const lang::String& name, ResourceManager* manager,
	const lang::String& texturePath, const lang::String& shaderPath) :
	m_description(new Description),
	m_renderMark(0.f),
	m_systemStopTime(0.f),
	m_systemLifeTime(0.f),
	m_userNormalBasis(0.f)
{
	setClassId(NODE_PARTICLESYSTEM);
	load(context, name, manager, texturePath, shaderPath);
}

ParticleSystem::ParticleSystem(const ParticleSystem& other) :
	Visual(other),
	m_description(other.m_description),
	m_renderMark(other.m_renderMark),
	m_systemStopTime(other.m_systemStopTime),
	m_systemLifeTime(other.m_systemLifeTime),
	m_userNormalBasis(other.m_userNormalBasis)
{
	// A copy starts empty (restart drops any emissions) but keeps the source's basis.
	refreshCachedValues();
	restart();
	// Has to follow restart(), which rebuilds the basis from the description's normal.
	m_userNormalBasis = other.m_userNormalBasis;
}

ParticleSystem::~ParticleSystem() {}

// Copying a node tree calls clone() on each child, so this override keeps a particle system from
// being copied as a plain node.
Node* ParticleSystem::clone() const { return new ParticleSystem(*this); }

void ParticleSystem::load(gr::Context* context, const lang::String& name, ResourceManager* manager,
	const lang::String& texturePath, const lang::String& shaderPath)
{
	setName(name);
	const lang::String folder = io::folderOfPath(name);
	const lang::String shaderFolder = folderOr(shaderPath, folder);
	const lang::String textureFolder = folderOr(texturePath, folder);

	Description* d = m_description;
	{
		// The inner scope destroys the stream as soon as the description has been read.
		io::FileInputStream in(name);
		d->read(&in);
	}
	d->check(name);

	// Without a manager from the caller, the shared one is used, and created with this context if
	// need be.
	if (manager == nullptr)
		manager = DefaultResourceManager::get(context);
	d->texture = manager->getTexture(io::pathInFolder(textureFolder, d->textureName));
	d->shader = manager->getShader(io::pathInFolder(shaderFolder, d->shaderName), 0);
	// The texture is bound once here, not on each draw. A missing shader is tolerated, since
	// render() returns early without one.
	if (d->shader)
		d->shader->setTexture("BASEMAP", d->texture);

	refreshCachedValues();
	restart();
}

void ParticleSystem::refreshCachedValues()
{
	Description* d = m_description;
	const int emissions = clampCount(d->systemMaxEmissions, Description::MAX_COUNT);
	const int particles = clampCount(d->emissionMaxParticles, Description::MAX_COUNT);
	// Sized to the full limits and then emptied, so m_emissions.size() is 0 on return.
	m_emissions.resize(emissions);
	for (int i = 0; i < emissions; ++i)
		m_emissions[i].particles.resize(particles);
	m_emissions.resize(0);

	// Frames run left to right, then top to bottom, on a square grid of k by k cells.
	const int n = clampCount(d->textureFrames, Description::MAX_TEXTURE_FRAMES);
	// The grid side is the rounded square root: 16 frames give k = 4 and a cell size of 0.25.
	// Fewer than two frames give k = 1, which also keeps the divisions below away from zero.
	const int k = n < 2 ? 1 : static_cast<int>(sqrtf(static_cast<float>(n)) + 0.5f);
	d->frameCellSize = 1.f / static_cast<float>(k);
	d->frameOffsets.resize(2 * n);
	for (int i = 0; i < n; ++i)
	{
		// Frame 5 on a 4 by 4 grid has column 1 and row 1, hence the offsets 0.25 and 0.25.
		d->frameOffsets[2 * i] = static_cast<float>(i % k) * d->frameCellSize;
		d->frameOffsets[2 * i + 1] = static_cast<float>(i / k) * d->frameCellSize;
	}
}

void ParticleSystem::restart()
{
	const Description* d = m_description;
	m_renderMark = -lang::Float::MAX_VALUE;
	// Stop time and lifetime are drawn anew on each restart, so copies of one system can differ.
	m_systemStopTime = d->systemStopTime.getRandomFloat();
	m_systemLifeTime = d->systemLifeTime.getRandomFloat();
	m_userNormalBasis = math::float3x3::generateOrthonormalBasisFromZ(d->particleUserNormal);
	m_emissions.resize(0);
}

void ParticleSystem::getShaders(lang::Array<gr::Shader*>& shaders) { shaders.add(m_description->shader); }

void ParticleSystem::render(gr::Context* context, Camera* camera, int pass)
{
	// A system is drawn only in the pass equal to its shader's priority, so the caller has to go
	// through the passes.
	const Description* d = m_description;
	if (!d->shader || d->shader->priority() != pass)
		return;
	if (m_emissions.size() < 1)
		return;
	// Replaces the large negative value left by restart(), which marks a system not rendered since
	// then. It is set only when there are emissions to draw.
	m_renderMark = 0.f;
	switch (context->platform())
	{
	case gr::PLATFORM_FIXED_POINT: renderN3D(context, camera); break;
	case gr::PLATFORM_PROGRAMMABLE: renderGLES2(context, camera); break;
	case gr::PLATFORM_SCREEN_SPACE: renderDX(context, camera); break;
	default:
		lang::Debug::printf("Particle systems used but ParticleSystem::render() not implemented on this platform!\n");
		break;
	}
}

void ParticleSystem::computeBound() {}

} // hgr
