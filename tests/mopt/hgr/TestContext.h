#ifndef TESTS_HGR_TESTCONTEXT_H
#define TESTS_HGR_TESTCONTEXT_H

#include <gr/Context.h>
#include <gr/CubeTexture.h>
#include <gr/DIPrimitive.h>
#include <gr/Shader.h>
#include <gr/Texture.h>
#include <support/StubContext.h>
#include <string>
#include <vector>

/**
 * A rendering context for the scene tests: it draws nothing and writes what it is asked
 * for into one log ("createTexture a/b.png", "shader fire.fx begin", "render 8 12", ...).
 * Its platform number, viewport, orientation and projection are set by the test; its size
 * is the viewport's.
 */
class TestContext : public StubContext
{
public:
	std::vector<std::string> log;
	/** Names for which createTexture throws io::IOException "Failed to open {0}". */
	std::vector<std::string> missingFiles;
	/** The priority of the shaders made from now on. */
	int shaderPriority = 0;

	TestContext() { viewportRect = gr::Rect(0, 0, 320, 480); }

	gr::Shader* createShader(const lang::String& name, int flags) override;
	gr::Texture* createTexture(const lang::String& file) override;
	using StubContext::createTexture;
	gr::CubeTexture* createCubeTexture(const lang::String& file) override;
	gr::Primitive* createPrimitive(gr::Primitive::PrimType type, const gr::VertexFormat& format, int maxVertices,
		int maxIndices, UsageFlags usage) override;
	gr::Primitive* getDynamicPrimitive(
		gr::Primitive::PrimType type, const gr::VertexFormat& format, int vertices, int indices) override;

	int width() const override { return viewportRect.width(); }
	int height() const override { return viewportRect.height(); }
	int nativeWidth() const override { return viewportRect.width(); }
	int nativeHeight() const override { return viewportRect.height(); }

private:
	lang::Ptr<gr::Primitive> m_dynamic;
};

/** A shader that logs its begin, passes, matrices and textures into its context's log. */
class TestShader : public gr::Shader
{
public:
	TestShader(std::vector<std::string>* log, const lang::String& name, int priority, int passes = 1) :
		m_log(log), m_name(name), m_priority(priority), m_passes(passes)
	{
	}

	gr::BaseTexture* baseMap = nullptr;

	gr::Shader* clone() const override { return new TestShader(m_log, m_name, m_priority, m_passes); }
	void setTechnique(const char*) override {}
	bool hasTechnique(const char*) override { return false; }
	void setTexture(ParamType, gr::BaseTexture*) override {}
	void setTexture(const char* name, gr::BaseTexture* texture) override;
	void setMatrix(ParamType, const math::float4x4&) override {}
	void setMatrix(const char* name, const math::float4x4& m) override;
	void setMatrixArray(ParamType, math::float4x4**, int) override {}
	void setVector(ParamType, const math::float4&) override {}
	void setVector(const char*, const math::float4&) override {}
	void setFloat(ParamType, float) override {}
	void setFloat(const char*, float) override {}
	gr::BaseTexture* getTexture(const char*) override { return baseMap; }
	math::float4x4 getMatrix(const char*) override { return math::float4x4(1.f); }
	math::float4 getVector(const char*) override { return math::float4(0, 0, 0, 0); }
	float getFloat(const char*) override { return 0.f; }
	int begin() override;
	void beginPass(int pass) override;
	void endPass() override;
	void end() override;
	void setName(const lang::String& name) override { m_name = name; }
	void setSort(SortType) override {}
	int priority() const override { return m_priority; }
	SortType sort() const override { return SORT_NONE; }
	bool enabled() const override { return true; }
	const lang::String& name() const override { return m_name; }
	int flags() const override { return 0; }

private:
	std::vector<std::string>* m_log;
	lang::String m_name;
	int m_priority;
	int m_passes;

	void write(const std::string& what);
};

/** A texture that knows only the file it was made for. */
class TestTexture : public gr::Texture
{
public:
	explicit TestTexture(const lang::String& file) : m_name(file) {}
	int width() const override { return 1; }
	int height() const override { return 1; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
		const gr::SurfaceFormat&) override
	{
	}
	void clear() override {}
	gr::Rect rect() const override { return gr::Rect(1, 1); }
	void getData(void** data, int* pitch) const override
	{
		*data = nullptr;
		*pitch = 0;
	}
	const lang::String& getName() const override { return m_name; }
	void setName(const lang::String& name) override { m_name = name; }

private:
	lang::String m_name;
};

/** A primitive in CPU memory that logs each render with its vertex and index ranges. */
class TestPrimitive : public gr::DIPrimitive
{
public:
	TestPrimitive(
		std::vector<std::string>* log, PrimType type, const gr::VertexFormat& format, int vertices, int indices);
	void setShader(gr::Shader* shader) override { m_shader = shader; }
	void render() override;
	PrimType type() const override { return m_type; }
	gr::Shader* shader() const override { return m_shader; }
	int locks = 0;
	int unlocks = 0;
	void lock(LockType) override { ++locks; }
	void unlock() override { ++unlocks; }

private:
	std::vector<std::string>* m_log;
	PrimType m_type;
	lang::Ptr<gr::Shader> m_shader;
};

#endif
