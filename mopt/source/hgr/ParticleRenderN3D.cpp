/*
 * Draws a particle system as indexed quads whose corners are already in view space. Each call
 * refills the primitive kept in m_primitive, leaves out particles whose centre is too near, and
 * narrows the drawn ranges to what was written. The world and view matrices are set to identity
 * because the camera's view transform has already been applied here. Only positions and texture
 * coordinates are stored, so particle colour plays no part.
 */
#include "ParticleQuad.h"
#include <gr/Context.h>
#include <gr/Shader.h>
#include <math.h>

namespace hgr
{

// View-space quads in 16-bit fixed point: four vertices and six 16-bit indices a particle,
// texture coordinates in units of 1/4096.
void ParticleSystem::renderN3D(gr::Context* context, Camera* camera)
{
	Description* d = m_description;
	if (camera == nullptr)
		return;
	gr::VertexFormat format;
	format.addPosition(gr::VertexFormat::DF_V3_16).addTextureCoordinate(gr::VertexFormat::DF_V2_16);
	// The buffer is sized from the description's capacity and remade only when the vertex format
	// differs, for example after another renderer stored its own primitive here. Raising the
	// limits later does not enlarge it, which is why the particle loop also checks the real vertex
	// and index counts.
	if (!m_primitive || m_primitive->vertexFormat() != format)
	{
		const int n = ParticleQuad::capacity(*d);
		m_primitive =
			context->createPrimitive(gr::Primitive::PRIM_TRI, format, 4 * n, 6 * n, gr::Context::USAGE_STATIC);
		m_primitive->setVertexTextureCoordinateScaleBias(math::float4(1.f / 4096.f, 0.f, 0.f, 0.f));
	}

	const math::float3x4& view = camera->viewTransform();
	const float nearest = ParticleQuad::nearestZ(*camera);
	const float roll = ParticleQuad::rollAngle(*d, *camera);
	const float s = d->frameCellSize;
	const int maxVertices = m_primitive->vertices();
	const int maxIndices = m_primitive->indices();
	int vertices = 0;
	int indices = 0;
	{
		gr::ContextObject::Lock lock(m_primitive, gr::ContextObject::LOCK_WRITE);
		unsigned char* positions = nullptr;
		unsigned char* texcoords = nullptr;
		unsigned short* index = nullptr;
		int positionPitch = 0;
		int texcoordPitch = 0;
		int indexPitch = 0;
		m_primitive->getVertexDataPtr(gr::VertexFormat::DT_POSITION, &positions, &positionPitch);
		m_primitive->getVertexDataPtr(gr::VertexFormat::DT_TEX0, &texcoords, &texcoordPitch);
		m_primitive->getIndexDataPtr(&index, &indexPitch);

		const int emissionCount = ParticleQuad::emissionLimit(*d, m_emissions.size());
		for (int e = 0; e < emissionCount; ++e)
		{
			const lang::Array<Particle>& particles = m_emissions[e].particles;
			const int particleCount = ParticleQuad::particleLimit(*d, particles.size());
			for (int i = 0; i < particleCount && vertices + 4 <= maxVertices && indices + 6 <= maxIndices; ++i)
			{
				const Particle& particle = particles[i];
				math::float3 p;
				view.transform(particle.position, &p);
				// Only the centre is tested, so a corner may still lie nearer than this.
				if (p.z < nearest)
					continue;
				const float h = particle.size * 0.5f;
				const float angle = roll + particle.rotation;

				math::float3 c[4];
				if (particle.stretch != 0.f)
				{
					ParticleQuad::stretchedCorners(particle, view, p, h, c);
				}
				else if (!d->particleAlignedToUserNormal)
				{
					const float cs = cosf(angle);
					const float sn = sinf(angle);
					ParticleQuad::corners(p, math::float3(h * cs, h * sn, 0.f), math::float3(-h * sn, h * cs, 0.f), c);
				}
				else
				{
					// The quad follows the particle's own axes here: the angle turns them about
					// the third axis, and the view rotation then carries the first two into view
					// space.
					math::float3x3 m = particle.orientation;
					if (angle != 0.f)
						m = math::float3x3(m.getColumn(2), angle) * m;
					ParticleQuad::corners(p, h * view.rotate(m.getColumn(0)), h * view.rotate(m.getColumn(1)), c);
				}

				float u, v;
				ParticleQuad::frameOrigin(*d, particle.frame, &u, &v);
				const float tu[4] = {u, u + s, u + s, u};
				const float tv[4] = {v, v, v + s, v + s};
				for (int k = 0; k < 4; ++k)
				{
					short* pos = reinterpret_cast<short*>(positions + (vertices + k) * positionPitch);
					pos[0] = ParticleQuad::toShort(c[k].x);
					pos[1] = ParticleQuad::toShort(c[k].y);
					pos[2] = ParticleQuad::toShort(c[k].z);
					short* tex = reinterpret_cast<short*>(texcoords + (vertices + k) * texcoordPitch);
					// A coordinate of 0.5 is stored as 2048, and the 1/4096 scale given to the
					// primitive brings it back to 0.5.
					tex[0] = ParticleQuad::toShort(tu[k] * 4096.f);
					tex[1] = ParticleQuad::toShort(tv[k] * 4096.f);
				}
				const unsigned short b = static_cast<unsigned short>(vertices);
				// The triangles are 0, 2, 1 and 0, 3, 2, sharing the diagonal between corners 0
				// and 2. Adding b moves them to this particle's vertices, so the second quad
				// starts at 4.
				const unsigned short quad[6] = {b, static_cast<unsigned short>(b + 2),
					static_cast<unsigned short>(b + 1), b, static_cast<unsigned short>(b + 3),
					static_cast<unsigned short>(b + 2)};
				for (int k = 0; k < 6; ++k)
					index[indices + k] = quad[k];
				vertices += 4;
				indices += 6;
			}
		}
		// Ending the ranges at the last quad written keeps leftovers of an earlier, fuller call
		// from being drawn.
		m_primitive->setIndexRangeEnd(indices);
		m_primitive->setVertexRangeEnd(vertices);
	}

	if (m_primitive->vertexRangeEnd() < 1)
		return;
	gr::Shader* shader = d->shader;
	m_primitive->setShader(shader);
	const int passes = shader->begin();
	const math::float4x4 identity(1.f);
	shader->setMatrix("WORLDTM", identity);
	shader->setMatrix("VIEWTM", identity);
	for (int i = 0; i < passes; ++i)
	{
		shader->beginPass(i);
		m_primitive->render();
		shader->endPass();
	}
	shader->end();
}

} // hgr
