#ifndef GR_OGLES_EGL_CONTEXT_H
#define GR_OGLES_EGL_CONTEXT_H

#include <gr/Context.h>
#include <gr/PlatformCode.h>
#include <gr/RenderState2D.h>
#include <gr/SortBuffer.h>
#include <gr/ogles/EAGLBackbuffer.h>
#include <gr/ogles/EGL_RenderBatcher.h>
#include <gr/ogles/GLDispatch.h>
#include <vector>

namespace gr
{

class EGL_Shader;
class EGL_Texture;

/** Rotations put in front of the projection for orientations 1, 2 and 3 (about z). */
extern const math::float4x4 rot90;
extern const math::float4x4 rot180;
extern const math::float4x4 rot270;

/**
 * The OpenGL ES 1.1 rendering context: draws with the fixed-function pipeline into the screen
 * framebuffer (EAGLBackbufferFrameBuffer) or into a render-target texture. Every GL state change
 * goes through the state shadow EGL_State::sm_current, except the framebuffer bindings.
 * Logical coordinates follow the orientation; the context alone turns them into the surface's
 * own frame through the viewport and scissor mapping and a rotation in front of the projection.
 */
class EGL_Context : public Context
{
public:
	typedef void (*PresentCallback)();

	/** Use EGL_createContext, which also installs the shader templates. */
	EGL_Context(int width, int height, OrientationType orientation, PresentCallback presentCallback);
	~EGL_Context() override;

	// Factories (textures, images, palettes, primitives) and hibernation.
	Shader* createShader(const lang::String& name, int flags) override;
	Palette* createPalette(int entries) override;
	Texture* createTexture(const lang::String& file) override;
	Texture* createTexture(
		int width, int height, int mipLevels, const SurfaceFormat& format, Palette* palette, int usage) override;
	CubeTexture* createCubeTexture(const lang::String& file) override;
	Image* createImage(const lang::String& file) override;
	Image* createImage(int width, int height, int mipLevels, const SurfaceFormat& format, Palette* palette) override;
	Primitive* createPrimitive(Primitive::PrimType type, const VertexFormat& format, int maxVertices, int maxIndices,
		UsageFlags usage) override;
	Primitive* getDynamicPrimitive(
		Primitive::PrimType type, const VertexFormat& format, int vertices, int indices) override;
	void hibernateContext() override;
	void resumeContext() override;

	// 2D drawing.
	void begin2D() override {}
	void end2D() override {}
	void drawLine2D(unsigned int argb, int x0, int y0, int x1, int y1, int width) override;
	void drawLine2D(unsigned int, int*, int, int) override {}
	void drawCircle2D(unsigned int, int, int, int, int) override {}
	void fillTriangle2D(unsigned int, int, int, int, int, int, int) override {}
	void fillRect2D(unsigned int argb, int x, int y, int width, int height) override;
	void fillCircle2D(unsigned int, int, int, int) override {}
	void texturizeTriangle2D(Image*, const math::float4&, int, int, int, int, int, int) override {}
	void texturizeRect2D(Image* image, const math::float4& mapping, int x, int y, int width, int height) override;
	void texturizeCircle2D(Image*, const math::float4&, int, int, int) override {}
	RenderState2D* getRenderState2D() override { return &m_renderState2D; }
	void setRenderState2D(const RenderState2D& state) override { m_renderState2D = state; }
	void setClipRect(const Rect& rect) override;

	// Queries.
	const Rect& viewport() const override { return m_viewport; }
	SurfaceFormat surfaceFormat() const override { return SurfaceFormat::R5G6B5; }
	int width() const override;
	int height() const override;
	int nativeWidth() const override { return m_nativeWidth; }
	int nativeHeight() const override { return m_nativeHeight; }
	float time() const override { return m_time; }
	const math::float3x4& customModelTransform() const override { return m_customModelTransform; }
	bool customModelTransformEnabled() const override { return m_customModelTransformEnabled; }
	const math::float4x4& projectionTransform() const override { return m_projection; }
	const math::float2& getFovScaleBias() const override { return m_fovScaleBias; }
	int platform() const override { return PLATFORM_OPENGL_ES; }
	OrientationType orientation() const override { return m_orientation; }
	bool ready() const override { return true; }
	const lang::String& shaderPath() const override { return m_shaderPath; }

	// State.
	void setViewport(const Rect& rect) override;
	void setRenderTarget(Texture* target) override;
	void setWireframeEnabled(bool) override {}
	void setOrientation(OrientationType orientation) override;
	void setFovScaleBias(const math::float2& v) override { m_fovScaleBias = v; }
	void setCustomModelTransform(const math::float3x4& tm) override { m_customModelTransform = tm; }
	void setCustomModelTransformEnabled(bool on) override { m_customModelTransformEnabled = on; }
	void setPerspectiveProjection(float fov, float front, float back, float aspect) override;
	void setOrthographicProjection() override;
	void setProjection(const math::float4x4& proj) override;
	void setTime(float seconds) override { m_time = seconds; }
	void setShaderPath(const lang::String& path) override { m_shaderPath = path; }
	void reset(int width, int height) override;
	void setNativeSize(int width, int height) override;
	void beginScene() override {}
	void endScene() override {}
	void reloadShaders() override {}
	void present() override;
	void clear(unsigned int argb, bool colour, bool depth, bool stencil) override;
	void capture(const lang::String&) override {}
	void flipWindingOrder() override;

	// For the other OpenGL ES classes.
	EGL_RenderBatcher* getBatcher() { return &m_batcher; }
	/** The shared image shader ("sprite-alpha" or "sprite"), cloned from its template on first use. */
	Shader* spriteShader(bool alpha);
	void setWorldMatrix(const math::float4x4& tm);
	void setViewMatrix(const math::float4x4& tm);
	const math::float4x4& worldMatrix() const { return m_worldTransform; }
	/** Loads the view matrix alone as the model-view matrix (before lights are placed). */
	void applyViewMatrix();
	/** Loads view x world, with packed positions decoded by scale (x) and bias (y, z, w). */
	void applyModelViewMatrix(const math::float4& scaleBias);
	/** The argb colour as four floats red, green, blue, alpha in 0..1. */
	static void getColorF(int argb, float* rgba);

	void addShaderTemplate(Shader* shader);
	const std::vector<lang::Ptr<EGL_Shader>>& shaderTemplates() const { return m_shaderTemplates; }
	/** Textures keep CPU copies of what they upload while this is on (off by default). */
	void setTextureShadowingEnabled(bool on) { m_textureShadowing = on; }
	/** Adds a texture to the list of textures that hibernation gives up and resume rebuilds. */
	void addTexture(EGL_Texture* texture);
	void removeTexture(Texture* texture);
	const std::vector<EGL_Texture*>& textures() const { return m_textures; }

	/** The framebuffer being drawn into: the render target's, or the screen's. */
	GLuint currentFramebuffer() const;
	Texture* renderTarget() const { return m_renderTarget; }
	GLenum frontFace() const { return m_frontFace; }

	/** Whether the GL takes PVRTC and ETC1 data as they are (read from GL_EXTENSIONS at creation). */
	bool hasPVRTC() const { return m_hasPVRTC; }
	bool hasETC1() const { return m_hasETC1; }

	/**
	 * While set, new textures get no storage for their levels until pixels come: a level written
	 * whole at once is allocated with its pixels in one upload (image files, whose every level is
	 * read before anything draws them). Set by the file factories for the texture they make.
	 */
	bool levelsFollow() const { return m_levelsFollow; }
	void setLevelsFollow(bool follow) { m_levelsFollow = follow; }

	/** Camera position for triangle sorting, set through a sorting shader's "CAMERAP". */
	math::float4 cameraPosition;
	std::vector<math::float4x4> boneMatrices;
	SortBuffer sortBuffer;

private:
	std::vector<lang::Ptr<EGL_Shader>> m_shaderTemplates;
	std::vector<lang::Ptr<Primitive>> m_dynamicPrimitives;
	EGL_RenderBatcher m_batcher;
	RenderState2D m_renderState2D;
	math::float4x4 m_worldTransform;
	math::float4x4 m_viewTransform;
	math::float4x4 m_projection;
	math::float4x4 m_modelViewTransform;
	math::float3x4 m_customModelTransform;
	Rect m_viewport;
	int m_surfaceWidth;
	int m_surfaceHeight;
	int m_nativeWidth;
	int m_nativeHeight;
	GLenum m_frontFace;
	bool m_customModelTransformEnabled;
	bool m_modelViewStale;
	bool m_hasPVRTC;
	bool m_hasETC1;
	bool m_levelsFollow = false;
	OrientationType m_orientation;
	Texture* m_renderTarget;
	float m_time;
	math::float2 m_fovScaleBias;
	lang::String m_shaderPath;
	lang::Ptr<Shader> m_plainShader;
	lang::Ptr<Shader> m_alphaPlainShader;
	lang::Ptr<Shader> m_spriteShader;
	lang::Ptr<Shader> m_spriteAlphaShader;
	std::vector<EGL_Texture*> m_textures;
	PresentCallback m_presentCallback;

	/** The logical rectangle in the unturned frame of the surface, as a GL box (origin bottom left). */
	Rect toSurfaceBox(const Rect& rect) const;
};

/** Creates the one rendering context of the program with its twelve built-in shader templates. */
EGL_Context* EGL_createContext(
	int width, int height, Context::OrientationType orientation, EGL_Context::PresentCallback presentCallback);

/** Registers the built-in shader templates with the context. */
void createShaders(EGL_Context* context);

} // gr

#endif
