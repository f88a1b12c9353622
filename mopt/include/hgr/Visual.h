#ifndef HGR_VISUAL_H
#define HGR_VISUAL_H

#include <hgr/Node.h>
#include <lang/Array.h>
#include <math/float3.h>

namespace gr
{
class Context;
class Shader;
}

namespace hgr
{

class Camera;

/**
 * A node that can be drawn through a rendering context. Its bound encloses everything
 * unless a subclass narrows it.
 */
class Visual : public Node
{
public:
	/** Default bound, class NODE_VISUAL, enabled. */
	Visual();
	Visual(const Visual& other);

	/** Null: a subclass that can be copied as a child overrides this. */
	Node* clone() const override;

	/** Draws the visual if it takes part in the given pass. */
	virtual void render(gr::Context* context, Camera* camera, int pass) = 0;

	/** Appends the shaders the visual draws with. */
	virtual void getShaders(lang::Array<gr::Shader*>& shaders) = 0;

	virtual void computeBound() = 0;

	const math::float3& boundMin() const { return m_boundMin; }
	const math::float3& boundMax() const { return m_boundMax; }
	float boundRadius() const { return m_boundRadius; }

private:
	math::float3 m_boundMin;
	math::float3 m_boundMax;
	float m_boundRadius;
};

} // hgr

#endif
