/*
 * Implements a context whose factory methods log the request first and then return a small test
 * object. Shaders and primitives receive a pointer to the same log and add their own lines, so
 * creation, passes and renders form one ordered sequence for a test to compare. The pointer is
 * raw: the context must outlive any use of these objects.
 */
#include "TestContext.h"
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <algorithm>

gr::Shader* TestContext::createShader(const lang::String& name, int flags)
{
	log.push_back("createShader " + std::string(name.c_str()) + " " + std::to_string(flags));
	return new TestShader(&log, name, shaderPriority);
}

gr::Texture* TestContext::createTexture(const lang::String& file)
{
	log.push_back("createTexture " + std::string(file.c_str()));
	// Compares the whole name exactly, after the request has been logged, so failed attempts are
	// visible too.
	if (std::find(missingFiles.begin(), missingFiles.end(), file.c_str()) != missingFiles.end())
		lang::throwError(io::IOException(lang::Format("Failed to open {0}", file)));
	return new TestTexture(file);
}

gr::CubeTexture* TestContext::createCubeTexture(const lang::String& file)
{
	log.push_back("createCubeTexture " + std::string(file.c_str()));
	struct Cube : gr::CubeTexture
	{
		int width() const override { return 1; }
		int height() const override { return 1; }
		gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	};
	return new Cube;
}

gr::Primitive* TestContext::createPrimitive(
	gr::Primitive::PrimType type, const gr::VertexFormat& format, int maxVertices, int maxIndices, UsageFlags usage)
{
	log.push_back("createPrimitive " + std::to_string(type) + " " + std::to_string(maxVertices) + " " +
		std::to_string(maxIndices) + " " + std::to_string(usage));
	return new TestPrimitive(&log, type, format, maxVertices, maxIndices);
}

gr::Primitive* TestContext::getDynamicPrimitive(
	gr::Primitive::PrimType type, const gr::VertexFormat& format, int vertices, int indices)
{
	log.push_back(
		"getDynamicPrimitive " + std::to_string(type) + " " + std::to_string(vertices) + " " + std::to_string(indices));
	// The context holds the latest dynamic primitive itself; the next call replaces it, so a
	// caller that needs the earlier one must keep its own reference.
	m_dynamic = new TestPrimitive(&log, type, format, vertices, indices);
	return m_dynamic;
}

void TestShader::write(const std::string& what)
{
	m_log->push_back("shader " + std::string(m_name.c_str()) + " " + what);
}

void TestShader::setTexture(const char* name, gr::BaseTexture* texture)
{
	write(std::string("setTexture ") + name);
	// Other names are logged without keeping their texture; getTexture returns this one whatever
	// name it is asked for.
	if (std::string(name) == "BASEMAP")
		baseMap = texture;
}

void TestShader::setMatrix(const char* name, const math::float4x4& m)
{
	// The comparison is exact: a matrix that is off by a rounding error is logged as "other".
	bool identity = true;
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			identity = identity && m.m[r][c] == (r == c ? 1.f : 0.f);
	write(std::string("setMatrix ") + name + (identity ? " identity" : " other"));
}

int TestShader::begin()
{
	write("begin");
	// Tells the caller how many passes to draw; shaders made by createShader keep the default of
	// 1.
	return m_passes;
}

void TestShader::beginPass(int pass) { write("beginPass " + std::to_string(pass)); }

void TestShader::endPass() { write("endPass"); }

void TestShader::end() { write("end"); }

TestPrimitive::TestPrimitive(
	std::vector<std::string>* log, PrimType type, const gr::VertexFormat& format, int vertices, int indices) :
	m_log(log), m_type(type)
{
	setFormat(format, vertices, indices);
}

void TestPrimitive::render()
{
	m_log->push_back("render " + std::to_string(vertexRangeEnd()) + " " + std::to_string(indexRangeEnd()));
}
