/*
 * Loads textures, cube textures and particle systems on first request and keeps them in tables, so
 * that a repeated name returns the stored object or, for particle systems, a copy of it. Shaders
 * are not kept here: each request goes to the context. One shared manager sits in Globals, where
 * set() installs it and get() creates it if none is there.
 */
#include <hgr/DefaultResourceManager.h>
#include <hgr/Globals.h>
#include <io/PathName.h>

namespace hgr
{

DefaultResourceManager::DefaultResourceManager(gr::Context* context) : m_context(context) {}

DefaultResourceManager::~DefaultResourceManager()
{
	m_textures.clear();
	m_particleSystems.destroy();
	m_cubeTextures.destroy();
	m_textures.destroy();
}

void DefaultResourceManager::set(ResourceManager* manager)
{
	// Globals::init() discards an existing block, manager included, so it may run only while there
	// is none.
	if (Globals::instance() == nullptr)
		Globals::init();
	Globals::instance()->defaultResourceManager = manager;
}

ResourceManager* DefaultResourceManager::get(gr::Context* context)
{
	if (Globals::instance() == nullptr)
		Globals::init();
	Globals* globals = Globals::instance();
	if (!globals->defaultResourceManager)
		globals->defaultResourceManager = new DefaultResourceManager(context);
	return globals->defaultResourceManager;
}

lang::String DefaultResourceManager::getTextureSystemFilename(const lang::String& name) const
{
	// The last four characters give way to the suffix: with "_a.dds", "wall.tga" becomes
	// "wall_a.dds". Names of four characters or fewer stay whole.
	if (m_textureSystemSuffix.length() > 0 && name.length() > 4)
	{
		lang::String file;
		file.assign(name, 0, static_cast<unsigned>(name.length() - 4));
		file.append(m_textureSystemSuffix);
		return file;
	}
	return name;
}

gr::Shader* DefaultResourceManager::getShader(const lang::String& name, int flags)
{
	return m_context->createShader(name, flags);
}

gr::Texture* DefaultResourceManager::getTexture(const lang::String& name)
{
	// The entry exists from the first request on; a failed load leaves it empty so that a
	// later request tries again.
	if (!m_textures[name].texture)
	{
		lang::Ptr<gr::Texture> texture = m_context->createTexture(getTextureSystemFilename(name));
		m_textures[name].texture = texture;
	}
	return m_textures[name].texture;
}

gr::CubeTexture* DefaultResourceManager::getCubeTexture(const lang::String& name)
{
	if (!m_cubeTextures[name])
	{
		lang::Ptr<gr::CubeTexture> texture = m_context->createCubeTexture(name);
		m_cubeTextures[name] = texture;
	}
	return m_cubeTextures[name];
}

ParticleSystem* DefaultResourceManager::getParticleSystem(
	const lang::String& name, const lang::String& texturePath, const lang::String& shaderPath)
{
	const lang::String key = io::PathName(name).basename();
	// The first request returns the table's own object; later ones get a copy that shares its
	// description but starts without emissions.
	ParticleSystem* cached = m_particleSystems[key];
	if (cached != nullptr)
		return new ParticleSystem(*cached);

	lang::Ptr<ParticleSystem> system = new ParticleSystem(m_context, name, this, texturePath, shaderPath);
	// Looked up again: loading may have grown other tables, and the entry's reference must
	// not be taken from before the load.
	m_particleSystems[key] = system;
	return system;
}

} // hgr
