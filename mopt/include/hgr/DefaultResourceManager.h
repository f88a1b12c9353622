#ifndef HGR_DEFAULTRESOURCEMANAGER_H
#define HGR_DEFAULTRESOURCEMANAGER_H

#include <gr/Context.h>
#include <gr/CubeTexture.h>
#include <gr/Texture.h>
#include <hgr/ParticleSystem.h>
#include <hgr/ResourceManager.h>
#include <lang/HashTable.h>
#include <lang/Ptr.h>

namespace hgr
{

/**
 * The resource manager over one rendering context: shaders come fresh from the context on
 * every request; textures, cube textures and particle systems are cached by name.
 * A failed load leaves its name without object, so a later request tries again.
 */
class DefaultResourceManager : public ResourceManager
{
public:
	/** A cached texture. */
	class TextureResource
	{
	public:
		lang::Ptr<gr::Texture> texture;
		lang::String name;
	};

	/** Empty caches; holds a reference to the context for its lifetime. */
	explicit DefaultResourceManager(gr::Context* context);
	~DefaultResourceManager() override;

	DefaultResourceManager(const DefaultResourceManager&) = delete;
	DefaultResourceManager& operator=(const DefaultResourceManager&) = delete;

	/** Installs manager as the process-wide default. */
	static void set(ResourceManager* manager);

	/** The default manager, created over context when none is installed. */
	static ResourceManager* get(gr::Context* context);

	/**
	 * The file opened for a texture name: with a texture-system suffix set and a name longer
	 * than 4 characters, the name's last 4 characters are replaced by the suffix.
	 */
	lang::String getTextureSystemFilename(const lang::String& name) const;

	/** Sets the file extension (".pvr", say) put in place of texture names' own; empty for none. */
	void setTextureSystemSuffix(const lang::String& suffix) { m_textureSystemSuffix = suffix; }

	gr::Shader* getShader(const lang::String& name, int flags) override;
	gr::Texture* getTexture(const lang::String& name) override;
	gr::CubeTexture* getCubeTexture(const lang::String& name) override;

	/**
	 * The particle system of the file's base name: loaded on the first request (and then that
	 * same object), a copy of the cached one on every later request.
	 */
	ParticleSystem* getParticleSystem(
		const lang::String& name, const lang::String& texturePath, const lang::String& shaderPath) override;

private:
	lang::String m_textureSystemSuffix;
	lang::Ptr<gr::Context> m_context;
	lang::Hashtable<lang::String, TextureResource> m_textures;
	lang::Hashtable<lang::String, lang::Ptr<gr::CubeTexture>> m_cubeTextures;
	lang::Hashtable<lang::String, lang::Ptr<ParticleSystem>> m_particleSystems;
};

} // hgr

#endif
