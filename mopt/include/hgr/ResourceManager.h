#ifndef HGR_RESOURCEMANAGER_H
#define HGR_RESOURCEMANAGER_H

#include <lang/Object.h>
#include <lang/String.h>

namespace gr
{
class CubeTexture;
class Shader;
class Texture;
}

namespace hgr
{

class ParticleSystem;

/**
 * Where scene objects that load from files get their textures, shaders and nested
 * resources, so that an application can share or redirect them.
 */
class ResourceManager : public lang::Object
{
public:
	virtual gr::Shader* getShader(const lang::String& name, int flags) = 0;
	virtual gr::Texture* getTexture(const lang::String& name) = 0;
	virtual gr::CubeTexture* getCubeTexture(const lang::String& name) = 0;
	virtual ParticleSystem* getParticleSystem(
		const lang::String& name, const lang::String& texturePath, const lang::String& shaderPath) = 0;
};

} // hgr

#endif
