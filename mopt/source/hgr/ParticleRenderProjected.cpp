/*
 * Projects particles on the CPU and draws them as unindexed triangles, six vertices a particle.
 * renderGLES2() and renderDX() each make sure m_primitive has their vertex format, lock it, let
 * writeProjectedQuads() fill it, and store the returned count as the vertex range. After the
 * lock's scope ends, drawQuads() runs the shader passes over that range. The two paths share the
 * projection code and differ in the target space, the position type and whether the projection
 * matrix is replaced by identity.
 */
#include "ParticleQuad.h"
#include <gr/Context.h>
#include <gr/Shader.h>
#include <lang/Float.h>
#include <math/float2.h>
#include <math/float4.h>
#include <math/float4x4.h>
#include <math.h>
#include <string.h>

namespace hgr
{

namespace
{

/** Integer division rounding down, as the viewport halves are taken. */
int floorHalf(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

/** The two projecting renderers differ only in where the quad lands and how it is wound. */
enum Space
{
	// Normalised device coordinates with y up, used by renderGLES2().
	CLIP_SPACE,
	// Viewport pixels with y down, used by renderDX().
	SCREEN_SPACE
};

/**
 * Writes six vertices a particle (two triangles) into the primitive, projected either to
 * normalised device coordinates or to screen pixels, and returns the number written.
 */
int writeProjectedQuads(const ParticleSystem& system, gr::Context* context, const Camera& camera,
	gr::Primitive* primitive, Space space, gr::VertexFormat::DataType positionType)
{
	// The caller must hold the primitive's write lock, and must set the vertex range from the
	// result, since this function only fills the buffer.
	const ParticleSystem::Description& d = *system.description();
	const gr::Rect& viewport = context->viewport();
	float halfWidth = static_cast<float>(floorHalf(viewport.right - viewport.left));
	float halfHeight = static_cast<float>(floorHalf(viewport.bottom - viewport.top));
	const float cx = static_cast<float>(floorHalf(viewport.right + viewport.left));
	const float cy = static_cast<float>(floorHalf(viewport.bottom + viewport.top));
	// For orientations 1 and 3 the halves trade places: an 800 by 480 viewport gives 400 and 240,
	// which become 240 and 400. Screen space keeps them as they are.
	if (space == CLIP_SPACE && (context->orientation() == 1 || context->orientation() == 3))
	{
		const float t = halfWidth;
		halfWidth = halfHeight;
		halfHeight = t;
	}
	// An empty viewport has no pixels to put a particle on.
	if (!(halfWidth > 0.f && halfHeight > 0.f))
		return 0;

	const math::float4x4& proj = context->projectionTransform();
	const math::float3x4& view = camera.viewTransform();
	const float nearest = ParticleQuad::nearestZ(camera);
	const float roll = ParticleQuad::rollAngle(d, camera);
	const float s = d.frameCellSize;
	const int maxVertices = primitive->vertices();

	unsigned char* positions = nullptr;
	unsigned char* colors = nullptr;
	unsigned char* texcoords = nullptr;
	int positionPitch = 0;
	int colorPitch = 0;
	int texcoordPitch = 0;
	primitive->getVertexDataPtr(positionType, &positions, &positionPitch);
	primitive->getVertexDataPtr(gr::VertexFormat::DT_DIFFUSE, &colors, &colorPitch);
	primitive->getVertexDataPtr(gr::VertexFormat::DT_TEX0, &texcoords, &texcoordPitch);

	int vertices = 0;
	const lang::Array<ParticleSystem::Emission>& emissions = system.emissions();
	const int emissionCount = ParticleQuad::emissionLimit(d, emissions.size());
	for (int e = 0; e < emissionCount; ++e)
	{
		const lang::Array<ParticleSystem::Particle>& particles = emissions[e].particles;
		const int particleCount = ParticleQuad::particleLimit(d, particles.size());
		for (int i = 0; i < particleCount && vertices + 6 <= maxVertices; ++i)
		{
			const ParticleSystem::Particle& particle = particles[i];
			math::float3 p;
			view.transform(particle.position, &p);
			if (p.z < nearest)
				continue;
			const float h = particle.size * 0.5f;
			const float angle = roll + particle.rotation;

			// Projects the half size at the particle's depth, so that q.x / q.w is the half extent
			// in normalised coordinates.
			const math::float4 q = proj * math::float4(h, h, p.z, 1.f);
			// A w at or below zero, or too close to it, cannot be divided by; such a particle is
			// skipped.
			if (q.w <= 1e-9f)
				continue;
			const float iw = 1.f / q.w;
			const math::float4 k = proj * math::float4(p, 1.f);
			const float depth = iw * k.z;

			math::float2 X, Y, C;
			if (particle.stretch == 0.f)
			{
				// The extent is in pixels and serves both axes, which keeps the sprite square.
				// With q.x / q.w of 0.1 and a half width of 400 it is 40 pixels.
				const float extent = iw * q.x * halfWidth;
				X = math::float2(extent, 0.f);
				Y = math::float2(0.f, extent);
				if (angle != 0.f)
				{
					// The turn is made while the axes are still in pixels; after scaling by
					// unequal viewport halves it would skew the quad.
					const float cs = cosf(angle);
					const float sn = sinf(angle);
					X = math::float2(X.x * cs - X.y * sn, X.x * sn + X.y * cs);
					Y = math::float2(Y.x * cs - Y.y * sn, Y.x * sn + Y.y * cs);
				}
				if (space == CLIP_SPACE)
				{
					C = math::float2(iw * k.x, iw * k.y);
					// Each component goes back by its own half: 40 pixels become 0.1 across a half
					// width of 400, but about 0.167 up a half height of 240.
					X = math::float2(X.x / halfWidth, X.y / halfHeight);
					Y = math::float2(Y.x / halfWidth, Y.y / halfHeight);
				}
				else
				{
					// The y term is subtracted because pixels count downwards. With cy and
					// halfHeight both 240, a normalised y of 0.5 lands on 120.
					C = math::float2(cx + iw * k.x * halfWidth, cy - iw * k.y * halfHeight);
				}
			}
			else
			{
				math::float3 c[4];
				ParticleQuad::stretchedCorners(particle, view, p, h, c);
				math::float2 projected[4];
				bool visible = true;
				for (int j = 0; j < 4 && visible; ++j)
				{
					const math::float4 r = proj * math::float4(c[j], 1.f);
					// Every corner has to pass, as a stretched quad can reach past the front plane
					// although its centre does not. One failing corner drops the whole particle,
					// and the break comes before the division by w.
					visible = c[j].z >= nearest && r.w > lang::Float::MIN_VALUE;
					if (!visible)
						break;
					const math::float2 ndc(r.x / r.w, r.y / r.w);
					projected[j] =
						space == CLIP_SPACE ? ndc : math::float2(cx + halfWidth * ndc.x, cy - halfHeight * ndc.y);
				}
				if (!visible)
					continue;
				// Reduces the projected corners to a centre and two half axes, the form the
				// unstretched branch also yields. Y is half the edge along the motion and X half
				// the edge across it. Corner 3 is not used, so the result is a parallelogram even
				// where perspective would taper the quad.
				Y = (projected[1] - projected[0]) * 0.5f;
				X = (projected[2] - projected[1]) * 0.5f;
				C = (projected[0] + projected[2]) * 0.5f;
			}

			// Clip space has y up, the screen y down: the screen quad takes the mirrored corners.
			const float ys = space == CLIP_SPACE ? 1.f : -1.f;
			// Two triangles, with the first and third corners repeated because the primitive has
			// no indices. The texture coordinates below follow the same order.
			const math::float2 corner[6] = {
				C - X + Y * ys, C + X + Y * ys, C + X - Y * ys, C - X + Y * ys, C + X - Y * ys, C - X - Y * ys};
			float u, v;
			ParticleQuad::frameOrigin(d, particle.frame, &u, &v);
			const float tu[6] = {u, u + s, u + s, u, u + s, u};
			const float tv[6] = {v, v, v + s, v, v + s, v + s};
			// Packed with alpha in the top byte: alpha 1, red 0.5, green 0 and blue 0 give
			// 0xFF7F0000.
			const unsigned int argb = ParticleQuad::channel(particle.alpha) << 24 |
				ParticleQuad::channel(particle.red) << 16 | ParticleQuad::channel(particle.green) << 8 |
				ParticleQuad::channel(particle.blue);
			for (int j = 0; j < 6; ++j)
			{
				// All six vertices carry the centre's depth and reciprocal w, so the quad is flat
				// in depth.
				const float position[4] = {corner[j].x, corner[j].y, depth, iw};
				memcpy(positions + (vertices + j) * positionPitch, position, sizeof(position));
				memcpy(colors + (vertices + j) * colorPitch, &argb, sizeof(argb));
				const float tex[2] = {tu[j], tv[j]};
				memcpy(texcoords + (vertices + j) * texcoordPitch, tex, sizeof(tex));
			}
			vertices += 6;
		}
	}
	return vertices;
}

gr::VertexFormat projectedFormat(gr::VertexFormat::DataType positionType)
{
	gr::VertexFormat format;
	format.setDataFormat(positionType, gr::VertexFormat::DF_V4_32);
	format.addDiffuse(gr::VertexFormat::DF_V4_8).addTextureCoordinate(gr::VertexFormat::DF_V2_32);
	return format;
}

void drawQuads(gr::Primitive* primitive, gr::Shader* shader, bool identityProjection)
{
	if (primitive->vertexRangeEnd() < 1)
		return;
	primitive->setShader(shader);
	const int passes = shader->begin();
	// The vertices are projected already, and a second projection would move them.
	if (identityProjection)
		shader->setMatrix("PROJTM", math::float4x4(1.f));
	for (int i = 0; i < passes; ++i)
	{
		shader->beginPass(i);
		primitive->render();
		shader->endPass();
	}
	shader->end();
}

} // namespace

// Quads already projected to normalised device coordinates, drawn with an identity projection.
void ParticleSystem::renderGLES2(gr::Context* context, Camera* camera)
{
	Description* d = m_description;
	if (camera == nullptr)
		return;
	const gr::VertexFormat format = projectedFormat(gr::VertexFormat::DT_POSITION);
	// The primitive is reused while its format matches. Its size dates from its creation, so
	// writeProjectedQuads() stops at the real vertex count.
	if (!m_primitive || m_primitive->vertexFormat() != format)
		m_primitive = context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, 6 * ParticleQuad::capacity(*d), 0);
	{
		gr::ContextObject::Lock lock(m_primitive, gr::ContextObject::LOCK_WRITE);
		m_primitive->setVertexRangeEnd(
			writeProjectedQuads(*this, context, *camera, m_primitive, CLIP_SPACE, gr::VertexFormat::DT_POSITION));
	}
	drawQuads(m_primitive, d->shader, true);
}

// Screen-space pixel quads with a reciprocal-w term.
void ParticleSystem::renderDX(gr::Context* context, Camera* camera)
{
	Description* d = m_description;
	if (camera == nullptr)
		return;
	const gr::VertexFormat format = projectedFormat(gr::VertexFormat::DT_POSITIONT);
	if (!m_primitive || m_primitive->vertexFormat() != format)
		m_primitive = context->createPrimitive(
			gr::Primitive::PRIM_TRI, format, 6 * ParticleQuad::capacity(*d), 0, gr::Context::USAGE_STATIC);
	{
		// The inner scope releases the lock before drawQuads() renders.
		gr::ContextObject::Lock lock(m_primitive, gr::ContextObject::LOCK_WRITE);
		m_primitive->setVertexRangeEnd(
			writeProjectedQuads(*this, context, *camera, m_primitive, SCREEN_SPACE, gr::VertexFormat::DT_POSITIONT));
	}
	drawQuads(m_primitive, d->shader, false);
}

} // hgr
