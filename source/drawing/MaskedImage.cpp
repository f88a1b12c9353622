/*
 * Turns sprites into clip-space triangles on the CPU, gathers them and draws them in one go with
 * two textures. Each accepted quad appends six entries to three parallel arrays (position, sheet
 * coordinate, texture coordinate), which must stay equally long because one count serves them all.
 * Angle, pivot, translation and scale are read from the context's 2D render state when a sprite is
 * added, so callers set them beforehand; alpha is read only when the batch is drawn. The two
 * images are held as plain pointers and must stay alive until then.
 */
#include <drawing/MaskedImage.h>
#include <drawing/ShaderPlatforms.h>
#include <game/Sprite.h>
#include <game/SpriteSheet.h>
#include <gr/Context.h>
#include <gr/ContextObject.h>
#include <gr/Image.h>
#include <gr/Primitive.h>
#include <gr/RenderState2D.h>
#include <gr/Texture.h>
#include <gr/VertexFormat.h>
#include <io/PathName.h>
#include <math/float4x4.h>
#include <algorithm>

namespace
{

const char* shaderNameForPlatform(int platform)
{
	if (ShaderPlatforms::drawsStraightAlpha(platform))
		return "sprite-straightalpha";
	if (ShaderPlatforms::drawsWithShaders(platform))
		return "2d-sprite-alpha-masked";
	return nullptr;
}

// Size of the device texture behind an image; an image without one uses its own size.
void textureSize(const gr::Image* image, float* width, float* height)
{
	const gr::Texture* texture = image->getTexture();
	*width = float(texture ? texture->width() : image->width());
	*height = float(texture ? texture->height() : image->height());
}

gr::BaseTexture* textureOf(const gr::Image* image) { return image ? image->getTexture() : nullptr; }

} // namespace

// An unsupported platform leaves m_shader null, and render then discards whatever was added.
MaskedImage::MaskedImage(gr::Context* context) : m_context(context), m_textureImage(nullptr), m_sheetImage(nullptr)
{
	if (const char* name = shaderNameForPlatform(context->platform()))
		m_shader = context->createShader(io::pathInFolder(context->shaderPath(), name), 0);
}

MaskedImage::~MaskedImage() = default;

void MaskedImage::add(float x, float y, gr::Image* texture, game::Sprite* sprite)
{
	if (!texture || !sprite || !sprite->getSheet() || !sprite->getSheet()->getImage())
		return;
	const gr::RenderState2D& rs = *m_context->getRenderState2D();
	const float m00 = rs.transform[0], m01 = rs.transform[1], m10 = rs.transform[2], m11 = rs.transform[3];
	const float px = rs.pivot[0], py = rs.pivot[1];
	const float w = float(sprite->getWidth()), h = float(sprite->getHeight());
	// Screen position of the turning point before scaling. When the state's pivot equals the
	// sprite's, the two cancel: x 100, translation -40 and pivots of 16 give 60.
	const float bx = px + rs.translationX() + (x - float(sprite->getPivotX()));
	const float by = py + rs.translationY() + (y - float(sprite->getPivotY()));
	// Maps pixels to clip space; y is negated because screen y grows downwards. At scale 1 and
	// width 480, 60 becomes 60 * 2 / 480 - 1 = -0.75.
	const float scaleX = 2.f * rs.scale[0] / float(m_context->width());
	const float scaleY = -2.f * rs.scale[1] / float(m_context->height());

	// Corners A (top-left), B (top-right), C (bottom-left), D (bottom-right) as offsets from the pivot.
	const float offA[4] = {-px, w - px, -px, w - px};
	const float offB[4] = {-py, -py, h - py, h - py};
	math::float4 device[4];
	math::float4 world[4];
	float minX = 0, maxX = 0, minY = 0, maxY = 0;
	for (int i = 0; i < 4; ++i)
	{
		const float dx = offA[i] * m00 + offB[i] * m10;
		const float dy = offA[i] * m01 + offB[i] * m11;
		const float ndcX = (bx + dx) * scaleX - 1.f;
		const float ndcY = (by + dy) * scaleY + 1.f;
		device[i] = math::float4(ndcX, ndcY, 0.001f, 1.f);
		// Leaves out camera translation and scale, so the texture stays put in the level while the
		// view moves.
		world[i] = math::float4(x + dx, y + dy, 0, 0);
		// The first corner seeds the bounds; starting from 0 would stretch them to the screen's
		// centre and keep off-screen quads.
		minX = i ? std::min(minX, ndcX) : ndcX;
		maxX = i ? std::max(maxX, ndcX) : ndcX;
		minY = i ? std::min(minY, ndcY) : ndcY;
		maxY = i ? std::max(maxY, ndcY) : ndcY;
	}
	// Tests the bounding box, so a turned quad just past a screen corner may still be kept. The
	// negated form also drops a quad whose first corner is NaN.
	if (!(maxX >= -1.f && maxY >= -1.f && minX < 1.f && minY < 1.f))
		return;

	// Set only after the tests above, so a dropped sprite leaves the batch's images unchanged.
	m_textureImage = texture;
	m_sheetImage = sprite->getSheet()->getImage();

	float sw, sh;
	textureSize(m_sheetImage, &sw, &sh);
	const float sx = float(sprite->getPositionInSheetX()), sy = float(sprite->getPositionInSheetY());
	const float uL = sx / sw, vT = sy / sh, uR = (sx + w) / sw, vB = (sy + h) / sh;
	const math::float4 sheet[4] = {{uL, vT, 0, 0}, {uR, vT, 0, 0}, {uL, vB, 0, 0}, {uR, vB, 0, 0}};

	// One image pixel per world pixel when the image fills its device texture, anchored at the origin.
	float tw, th;
	textureSize(texture, &tw, &th);
	const float iw = float(texture->width()), ih = float(texture->height());
	// A 256-pixel image filling its texture gives 1/256, so world x 512 maps to u = 2. An empty
	// image gets 0 instead of a division by zero.
	const float uScale = iw > 0 ? tw / (iw * iw) : 0.f;
	const float vScale = ih > 0 ? th / (ih * ih) : 0.f;

	// Two triangles, A-B-C and C-B-D, sharing the diagonal.
	static const int s_corners[6] = {0, 1, 2, 2, 1, 3};
	for (int corner : s_corners)
	{
		m_positions.add(device[corner]);
		m_sheetCoords.add(sheet[corner]);
		m_textureCoords.add(math::float4(world[corner].x * uScale, world[corner].y * vScale, 0, 0));
	}
}

void MaskedImage::render()
{
	const int count = m_positions.size();
	if (count == 0)
		return;
	if (!m_shader)
	{
		clear();
		return;
	}

	gr::Shader* shader = m_shader;
	shader->setTexture("BASEMAP", textureOf(m_textureImage));
	shader->setTexture("BASEMAP1", textureOf(m_sheetImage));
	shader->setFloat("ALPHA_FACTOR", m_context->getRenderState2D()->alpha);
	shader->setMatrix("PROJTM", m_context->projectionTransform());
	const int passes = shader->begin();

	gr::VertexFormat format;
	format.addPosition(gr::VertexFormat::DF_V3_32);
	format.addTextureCoordinate(gr::VertexFormat::DF_V2_32);
	format.addTextureCoordinate(gr::VertexFormat::DF_V2_32);
	gr::Primitive* primitive = m_context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, count, 0);
	if (primitive)
	{
		{
			// The inner scope releases the lock before the primitive is rendered.
			gr::ContextObject::Lock lock(primitive, gr::ContextObject::LOCK_WRITE);
			primitive->setVertexPositions(0, m_positions.begin(), count);
			// Channel 0 goes with BASEMAP and channel 1 with BASEMAP1; swapping them would sample
			// each image with the other's coordinates.
			primitive->setVertexTextureCoordinates(0, 0, m_textureCoords.begin(), count);
			primitive->setVertexTextureCoordinates(0, 1, m_sheetCoords.begin(), count);
			primitive->setVertexRangeBegin(0);
			primitive->setVertexRangeEnd(count);
		}
		m_context->setOrthographicProjection();
		primitive->setShader(shader);
		// The corners already include rotation, translation and scale, so world and view must add
		// nothing.
		const math::float4x4 identity(1.f);
		shader->setMatrix(gr::Shader::PARAM_WORLDTM, identity);
		shader->setMatrix(gr::Shader::PARAM_VIEWTM, identity);
		for (int pass = 0; pass < passes; ++pass)
		{
			shader->beginPass(pass);
			primitive->render();
			shader->endPass();
		}
	}
	// Reached even when no primitive was obtained, so begin is matched and the batch is not
	// carried over.
	shader->end();
	clear();
}

void MaskedImage::clear()
{
	const math::float4 none(0, 0, 0, 0);
	m_positions.resize(0, none);
	m_textureCoords.resize(0, none);
	m_sheetCoords.resize(0, none);
	m_textureImage = nullptr;
	m_sheetImage = nullptr;
}
