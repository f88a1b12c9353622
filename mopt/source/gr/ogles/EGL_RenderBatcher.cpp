#include <gr/ogles/EGL_RenderBatcher.h>
#include <gr/Context.h>
#include <gr/Primitive.h>
#include <gr/Texture.h>
#include <math/float4x4.h>

namespace gr
{

namespace
{

// Quads arrive as four corners and are drawn as two triangles sharing the edge from corner 1 to 2.
const int QUAD_ORDER[6] = {0, 1, 2, 2, 1, 3};

template <class T>
void append(BatchArray<T>& array, const T* items, const int* order, int count)
{
	T* out = array.append(count);
	for (int i = 0; i < count; ++i)
		out[i] = items[order[i]];
}

} // namespace

EGL_RenderBatcher::EGL_RenderBatcher(Context* context) :
	m_type(BATCH_IMAGE), m_context(context), m_lineWidth(1), m_flushEnabled(true)
{
}

EGL_RenderBatcher::~EGL_RenderBatcher() {}

bool EGL_RenderBatcher::fits(
	Type type, Shader* shader, Image* image, bool texCoords, bool colors, int lineWidth, const RenderState2D& s) const
{
	// The shader is compared as well: a batch drawn with one shader must not carry requests that
	// need another (an opaque batch would draw a translucent fill opaque). So are the vertex
	// arrays a request brings: each array must hold one entry per position.
	return type == m_type && shader == m_shader.ptr() && image == m_image.ptr() &&
		texCoords == (m_texCoords.size() > 0) && colors == (m_colors.size() > 0) &&
		(type != BATCH_LINES || lineWidth == m_lineWidth) && s.clipRect == m_state.clipRect &&
		s.flagA == m_state.flagA && s.paramA1 == m_state.paramA1 && s.paramA2 == m_state.paramA2 &&
		s.flagB == m_state.flagB && s.paramB1 == m_state.paramB1 && s.paramB2 == m_state.paramB2 &&
		s.alpha == m_state.alpha;
}

void EGL_RenderBatcher::render(Type type, Shader* shader, const math::float3* positions, const math::float2* texCoords,
	const math::float4* colors, Image* image, int lineWidth)
{
	if (type == BATCH_IMAGE)
		m_context->statistics.renderedImages += 1;
	if (pending() &&
		!fits(type, shader, image, texCoords != nullptr, colors != nullptr, lineWidth, *m_context->getRenderState2D()))
		flush();
	add(type, shader, positions, texCoords, colors, image, lineWidth);
}

void EGL_RenderBatcher::add(Type type, Shader* shader, const math::float3* positions, const math::float2* texCoords,
	const math::float4* colors, Image* image, int lineWidth)
{
	if (!pending())
	{
		m_type = type;
		m_shader = shader;
		m_image = image;
		m_state = *m_context->getRenderState2D();
		m_lineWidth = lineWidth;
	}
	static const int LINE_ORDER[2] = {0, 1};
	const int* order = type == BATCH_LINES ? LINE_ORDER : QUAD_ORDER;
	const int count = type == BATCH_LINES ? 2 : 6;
	append(m_positions, positions, order, count);
	if (texCoords != nullptr)
		append(m_texCoords, texCoords, order, count);
	if (colors != nullptr)
		append(m_colors, colors, order, count);
}

void EGL_RenderBatcher::flush()
{
	if (!m_flushEnabled || (!m_image && !m_shader))
		return;
	// A batch always comes with a shader from its callers; without one there is nothing to draw with.
	if (!m_shader)
	{
		reset();
		return;
	}
	if (m_type == BATCH_IMAGE)
		m_context->statistics.renderedImageFlushes += 1;
	m_flushEnabled = false;
	try
	{
		draw();
	}
	catch (...)
	{
		// The batch is lost either way; the batcher must stay usable.
		reset();
		throw;
	}
	reset();
	m_flushEnabled = true;
}

void EGL_RenderBatcher::draw()
{

	VertexFormat format;
	format.addPosition(VertexFormat::DF_V3_32);
	if (m_texCoords.size() > 0)
		format.addTextureCoordinate(VertexFormat::DF_V2_32);
	if (m_colors.size() > 0)
		format.addDiffuse(VertexFormat::DF_V4_8);

	const int n = m_positions.size();
	Primitive* primitive = m_context->getDynamicPrimitive(
		m_type == BATCH_LINES ? Primitive::PRIM_LINE : Primitive::PRIM_TRI, format, n, 0);
	{
		ContextObject::Lock lock(primitive, ContextObject::LOCK_WRITE);
		primitive->setVertexData(VertexFormat::DT_POSITION, 0, m_positions.begin(), VertexFormat::DF_V3_32, n);
		if (m_texCoords.size() > 0)
			primitive->setVertexData(
				VertexFormat::DT_TEX0, 0, m_texCoords.begin(), VertexFormat::DF_V2_32, m_texCoords.size());
		if (m_colors.size() > 0)
			primitive->setVertexData(
				VertexFormat::DT_DIFFUSE, 0, m_colors.begin(), VertexFormat::DF_V4_32, m_colors.size());
		primitive->setVertexRangeBegin(0);
		primitive->setVertexRangeEnd(n);
	}

	m_context->setClipRect(m_state.clipRect);
	m_context->setOrthographicProjection();
	Shader* shader = m_shader;
	if (m_type == BATCH_LINES)
		shader->setFloat("LINE_WIDTH", float(m_lineWidth));
	shader->setFloat("ALPHA_FACTOR", m_state.alpha);
	if (m_image)
		shader->setTexture("BASEMAP", m_image->getTexture());
	primitive->setShader(shader);

	static const math::float4x4 IDENTITY(1.0f);
	const int passes = shader->begin();
	shader->setMatrix(Shader::PARAM_WORLDTM, IDENTITY);
	shader->setMatrix(Shader::PARAM_VIEWTM, IDENTITY);
	for (int pass = 0; pass < passes; ++pass)
	{
		shader->beginPass(pass);
		primitive->render();
		shader->endPass();
	}
	shader->end();
}

void EGL_RenderBatcher::reset()
{
	m_flushEnabled = false;
	m_positions.clear();
	m_texCoords.clear();
	m_colors.clear();
	// Releasing the image may run its destructor, which flushes when it finds itself here: the
	// disabled flush returns at once. The member is cleared before the release runs.
	lang::Ptr<Image> image = m_image;
	lang::Ptr<Shader> shader = m_shader;
	m_image = nullptr;
	m_shader = nullptr;
	image = nullptr;
	shader = nullptr;
	m_flushEnabled = true;
}

} // gr
