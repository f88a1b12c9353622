/*
 * Draws hand-made particles with a ParticleSystem and compares the vertices, indices and logged
 * context calls with expected values. The fixture loads a description from a file, puts particles
 * into an emission and renders pass 0 with a chosen platform number. Numbers 4, 5 and 0 lead to
 * three vertex forms: indexed quads of shorts, six float vertices in clip space, and six in
 * pixels. The accessors read back the primitive that the last draw filled, so a test must draw
 * before it reads.
 */
#include "DescriptionText.h"
#include "TestContext.h"
#include <hgr/Camera.h>
#include <hgr/DefaultResourceManager.h>
#include <hgr/ParticleSystemDescription.h>
#include <lang/Math.h>
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include <sys/stat.h>

using hgr::ParticleSystem;
using Particle = hgr::ParticleSystem::Particle;
using Calls = std::vector<std::string>;

namespace
{

// The size is the full side of the sprite: 4 at (10, 20) gives corners from 8 to 12 and from 18 to
// 22.
Particle particleAt(float x, float y, float z, float size = 4.f)
{
	Particle p;
	p.position = math::float3(x, y, z);
	p.size = size;
	p.alpha = 1.f;
	return p;
}

/** A camera at the origin whose right, up and viewing directions are the given axes. */
lang::Ptr<hgr::Camera> cameraWithAxes(const math::float3& right, const math::float3& up, const math::float3& view)
{
	// The matrix maps camera space to world space, so drawing applies its inverse. With right (0,
	// -1, 0) and up (1, 0, 0) the world point (20, -10, 100) is seen at (10, 20, 100).
	math::float3x4 world(1.f);
	world.setColumn(0, right);
	world.setColumn(1, up);
	world.setColumn(2, view);
	world.setTranslation(math::float3(0, 0, 0));
	lang::Ptr<hgr::Camera> camera = new hgr::Camera;
	camera->setWorldTransform(world);
	return camera;
}

class ParticleRenderersTest : public ::testing::Test
{
protected:
	// The manager is constructed from the context, so the context has to be declared first.
	lang::Ptr<TestContext> context = new TestContext;
	lang::Ptr<hgr::DefaultResourceManager> manager = new hgr::DefaultResourceManager(context);
	lang::Ptr<hgr::Camera> camera = new hgr::Camera;
	lang::Ptr<ParticleSystem> ps;

	/** A system of at most 2 emissions of 8 particles, 4 frames, shader "fx". */
	void SetUp() override { load(DescriptionText::valid()); }

	// Replaces the system, so the next draw starts without a primitive; the camera stays. The log
	// is cleared last to drop the loading calls, which lets a test expect the primitive's creation
	// at the log's front.
	void load(DescriptionText text)
	{
		const std::string folder = ownTestFolder();
		text.set("shadername", "fx");
		const std::string file = text.write(folder + "/render.prt");
		ps = new ParticleSystem(context, file.c_str(), manager, "", "");
		context->log.clear();
	}

	/** Puts the particles into one emission and draws pass 0 on the platform. */
	void draw(int platform, std::vector<Particle> particles)
	{
		ps->emissions().resize(1);
		// Removes what an earlier draw put here; otherwise its quads would come before the new
		// ones.
		ps->emissions()[0].particles.resize(0);
		for (const Particle& p : particles)
			ps->emissions()[0].particles.add(p);
		context->platformNumber = platform;
		ps->render(context, camera, 0);
	}

	/** Calls the drawing made, without the primitive's creation. */
	Calls drawCalls() const
	{
		Calls calls;
		for (const std::string& s : context->log)
			if (s.compare(0, 6, "create") != 0 && s.compare(0, 10, "getDynamic") != 0)
				calls.push_back(s);
		return calls;
	}

	// The primitive returns the component's address in vertex 0, and pitch is the distance in
	// bytes to the next vertex. T must match how the platform stores the component: positions are
	// shorts on 4 and floats on 5 and 0. The vertex number is not checked.
	template <class T>
	const T* element(gr::VertexFormat::DataType type, int vertex) const
	{
		unsigned char* data = nullptr;
		int pitch = 0;
		ps->primitive()->getVertexDataPtr(type, &data, &pitch);
		return reinterpret_cast<const T*>(data + vertex * pitch);
	}

	/** The fixed-point corners of vertices first .. first+3 as x, y, z triples. */
	std::vector<int> n3dCorners(int first = 0) const
	{
		std::vector<int> v;
		for (int i = first; i < first + 4; ++i)
			for (int k = 0; k < 3; ++k)
				v.push_back(element<short>(gr::VertexFormat::DT_POSITION, i)[k]);
		return v;
	}

	std::vector<int> n3dTexcoords() const
	{
		std::vector<int> v;
		for (int i = 0; i < 4; ++i)
			for (int k = 0; k < 2; ++k)
				v.push_back(element<short>(gr::VertexFormat::DT_TEX0, i)[k]);
		return v;
	}

	std::vector<int> indices(int count) const
	{
		unsigned short* data = nullptr;
		int pitch = 0;
		ps->primitive()->getIndexDataPtr(&data, &pitch);
		return std::vector<int>(data, data + count);
	}

	math::float4 position(gr::VertexFormat::DataType type, int vertex) const
	{
		const float* p = element<float>(type, vertex);
		return math::float4(p[0], p[1], p[2], p[3]);
	}
};

} // namespace

TEST_F(ParticleRenderersTest, FixedPointSquareQuad)
{
	draw(4, {particleAt(10, 20, 100)});
	// The primitive is sized for the description's limits, not for the one live particle: 2 x 8
	// particles with 4 vertices and 6 indices each give 64 and 96.
	EXPECT_EQ(context->log.front(), "createPrimitive 3 64 96 2");
	EXPECT_EQ(ps->primitive()->vertexTextureCoordinateScaleBias(), math::float4(1.f / 4096.f, 0, 0, 0));
	EXPECT_EQ(n3dCorners(), (std::vector<int>{8, 22, 100, 12, 22, 100, 12, 18, 100, 8, 18, 100}));
	EXPECT_EQ(indices(6), (std::vector<int>{0, 2, 1, 0, 3, 2}));
	// With 4 frames a cell is half as wide as the texture, and 0.5 x 4096 = 2048.
	EXPECT_EQ(n3dTexcoords(), (std::vector<int>{0, 0, 2048, 0, 2048, 2048, 0, 2048}));
	EXPECT_EQ(drawCalls(),
		(Calls{"shader " + std::string(ps->description()->shader->name().c_str()) + " begin",
			"shader " + std::string(ps->description()->shader->name().c_str()) + " setMatrix WORLDTM identity",
			"shader " + std::string(ps->description()->shader->name().c_str()) + " setMatrix VIEWTM identity",
			"shader " + std::string(ps->description()->shader->name().c_str()) + " beginPass 0", "render 4 6",
			"shader " + std::string(ps->description()->shader->name().c_str()) + " endPass",
			"shader " + std::string(ps->description()->shader->name().c_str()) + " end"}));
	EXPECT_EQ(ps->primitive()->shader(), ps->description()->shader.ptr());

	// The second draw refills the same primitive; the second quad's indices start at 4.
	context->log.clear();
	draw(4, {particleAt(0, 0, 50), particleAt(10, 20, 100)});
	EXPECT_EQ(drawCalls().size(), context->log.size()); // nothing created again
	EXPECT_EQ(indices(12), (std::vector<int>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
	EXPECT_EQ(n3dCorners(4), (std::vector<int>{8, 22, 100, 12, 22, 100, 12, 18, 100, 8, 18, 100}));
}

TEST_F(ParticleRenderersTest, FixedPointFrameCellAndStretch)
{
	load(DescriptionText::valid().set("textureframes", "16"));
	Particle framed = particleAt(10, 20, 100);
	framed.frame = 9; // column 1, row 2 of a 4 by 4 grid
	draw(4, {framed});
	// A cell is 4096 / 4 = 1024 wide: u runs from 1 x 1024 to 2048 and v from 2 x 1024 to 3072.
	EXPECT_EQ(n3dTexcoords(), (std::vector<int>{1024, 2048, 2048, 2048, 2048, 3072, 1024, 3072}));

	Particle stretched = particleAt(10, 20, 100);
	stretched.stretch = 2.f;
	stretched.velocity = math::float3(0, 3, 0);
	draw(4, {stretched});
	// The edge from corner 0 to corner 1 runs along the velocity, from y = 14 to 26, so the half
	// length is 6 there while the half width stays 2.
	EXPECT_EQ(n3dCorners(), (std::vector<int>{8, 14, 100, 8, 26, 100, 12, 26, 100, 12, 14, 100}));
}

TEST_F(ParticleRenderersTest, WorldUpRollsSpritesUpright)
{
	load(DescriptionText::valid().set("textureview", "WORLDUP"));
	struct Case
	{
		math::float3 right, up, view;
		std::vector<int> corners;
	};
	// The square is the same in all three cases; only the corner where it starts moves, and the
	// texture turns with it. In the second case corner 0 goes from (8, 22) to (12, 22).
	const Case cases[] = {
		// Upright camera: roll 0.
		{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {8, 22, 100, 12, 22, 100, 12, 18, 100, 8, 18, 100}},
		// Up (1, 0, 0), right (0, -1, 0): roll -pi/2.
		{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {12, 22, 100, 12, 18, 100, 8, 18, 100, 8, 22, 100}},
		// Up (1, 0, 0), right (0, 1, 0): roll pi/2.
		{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {8, 18, 100, 8, 22, 100, 12, 22, 100, 12, 18, 100}},
	};
	for (const Case& c : cases)
	{
		camera = cameraWithAxes(c.right, c.up, c.view);
		// The world position that the camera sees at (10, 20, 100).
		const math::float3 world = c.right * 10.f + c.up * 20.f + c.view * 100.f;
		draw(4, {particleAt(world.x, world.y, world.z)});
		EXPECT_EQ(n3dCorners(), c.corners) << "right " << c.right.x << " " << c.right.y;
	}
	// The same turned camera under CAMERAUP keeps the sprite square to the screen.
	load(DescriptionText::valid());
	camera = cameraWithAxes({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
	draw(4, {particleAt(20, -10, 100)});
	EXPECT_EQ(n3dCorners(), (std::vector<int>{8, 22, 100, 12, 22, 100, 12, 18, 100, 8, 18, 100}));
}

TEST_F(ParticleRenderersTest, ParticlesBehindTheFrontPlaneAreLeftOut)
{
	camera->setFront(10.f);
	// The limit lies 1e-5 beyond the camera's front distance. nextafterf gives the nearest float
	// below it, so the two particles lie on either side of the limit by the smallest possible
	// step.
	const float front = 10.f + 1e-5f;
	draw(4, {particleAt(0, 0, nextafterf(front, 0.f)), particleAt(10, 20, front)});
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 4);
	// x = 10 - 2 = 8 shows that the kept particle took the first quad; the dropped one would have
	// given -2.
	EXPECT_EQ(element<short>(gr::VertexFormat::DT_POSITION, 0)[0], 8);

	context->log.clear();
	draw(4, {particleAt(0, 0, 5)});
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 0);
	EXPECT_TRUE(drawCalls().empty()); // no draw call, not even the shader's begin
}

TEST_F(ParticleRenderersTest, AlignedParticlesUseTheirOwnAxes)
{
	load(DescriptionText::valid()
			 .set("particlealignedtousernormal", "true")
			 .set("particlespriterotation", "CONSTANT 0"));
	Particle p = particleAt(10, 20, 100);
	p.orientation = math::float3x3(0.f);
	p.orientation.setColumn(0, math::float3(0, 0, 1));
	p.orientation.setColumn(1, math::float3(1, 0, 0));
	p.orientation.setColumn(2, math::float3(0, 1, 0));
	draw(4, {p});
	// X is column 0 times the half size, (0, 0, 2), and Y is column 1 times it, (2, 0, 0). Corner
	// 0 is C - X + Y = (12, 20, 98).
	EXPECT_EQ(n3dCorners(), (std::vector<int>{12, 20, 98, 12, 20, 102, 8, 20, 102, 8, 20, 98}));

	// A quarter turn about the normal (0, 0, 1) of an unturned particle swaps its axes.
	Particle turned = particleAt(10, 20, 100);
	turned.rotation = lang::Math::PI / 2;
	draw(4, {turned});
	// The turn takes X to (0, 2, 0) and Y to (-2, 0, 0), so corner 0 is (10 - 2, 20 - 2).
	EXPECT_EQ(n3dCorners(), (std::vector<int>{8, 18, 100, 8, 22, 100, 12, 22, 100, 12, 18, 100}));
}

TEST_F(ParticleRenderersTest, CountsAndFramesAreKeptWithinTheDescription)
{
	Particle p = particleAt(10, 20, 100);
	ps->emissions().resize(3); // one more than systemMaxEmissions
	for (int e = 0; e < 3; ++e)
		for (int i = 0; i < 9; ++i) // one more than emissionMaxParticles
			ps->emissions()[e].particles.add(p);
	ps->emissions()[0].particles[0].frame = 99;
	ps->emissions()[0].particles[1].frame = -5;
	// render is called directly because draw would cut the emissions back to one.
	context->platformNumber = 4;
	ps->render(context, camera, 0);
	// 2 emissions x 8 particles x 4 vertices: the third emission and each ninth particle are
	// skipped, which keeps the quads inside the primitive.
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 64);
	EXPECT_EQ(ps->primitive()->indexRangeEnd(), 96);
	EXPECT_EQ(element<short>(gr::VertexFormat::DT_TEX0, 0)[0], 2048); // last frame (0.5, 0.5)
	EXPECT_EQ(element<short>(gr::VertexFormat::DT_TEX0, 0)[1], 2048);
	EXPECT_EQ(element<short>(gr::VertexFormat::DT_TEX0, 4)[0], 0); // first frame
}

TEST_F(ParticleRenderersTest, BufferStaysWithinTheCheckedLimitForChangedCounts)
{
	// Changed after loading, so the check made on the file no longer covers these values. Their
	// product, 10,000,000,000, does not fit a 32-bit int.
	ps->description()->systemMaxEmissions = 100000;
	ps->description()->emissionMaxParticles = 100000;
	draw(4, {particleAt(10, 20, 100)});
	// Capped at 10922 particles: 4 x 10922 = 43688 vertices and 6 x 10922 = 65532 indices, so each
	// vertex number fits 16 bits.
	EXPECT_EQ(context->log.front(), "createPrimitive 3 43688 65532 2");
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 4);
}

TEST_F(ParticleRenderersTest, ClipSpaceQuadsAreSquareInPixels)
{
	for (int orientation : {0, 1, 3})
	{
		context->currentOrientation = gr::Context::OrientationType(orientation);
		context->log.clear();
		draw(5, {particleAt(0.5f, 0.25f, 2)});
		if (orientation == 0)
		{
			EXPECT_EQ(context->log.front(), "getDynamicPrimitive 3 96 0");
		}
		const std::string projection = "setMatrix PROJTM identity";
		// The shader's name contains the folder, so only the end of the call is compared.
		EXPECT_EQ(drawCalls().at(1).substr(drawCalls()[1].size() - projection.size()), projection);
		const float halfWidth = orientation == 0 ? 160.f : 240.f;
		const float halfHeight = orientation == 0 ? 240.f : 160.f;
		// Vertices 2 (C + X + Y) and 6 (C - X - Y) span the quad.
		const math::float4 v1 = position(gr::VertexFormat::DT_POSITION, 1);
		const math::float4 v5 = position(gr::VertexFormat::DT_POSITION, 5);
		// Half the difference of opposite corners is the half side, and half their sum is the
		// centre. With orientation 0 the half height is 2 x 160 / 240 = 1.333; with 1 and 3 the
		// viewport's sides swap and it is 2 x 240 / 160 = 3.
		const float xHalf = (v1.x - v5.x) / 2, yHalf = (v1.y - v5.y) / 2;
		EXPECT_FLOAT_EQ(xHalf, 2.f * halfWidth / halfWidth) << orientation;
		EXPECT_FLOAT_EQ(yHalf / xHalf, halfWidth / halfHeight) << orientation;
		EXPECT_FLOAT_EQ((v1.x + v5.x) / 2, 0.5f);
		EXPECT_FLOAT_EQ((v1.y + v5.y) / 2, 0.25f);
		EXPECT_EQ(v1.z, 2.f);
		EXPECT_EQ(v1.w, 1.f);
	}
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 6);
}

TEST_F(ParticleRenderersTest, ScreenSpaceQuadsWithColourAndTexture)
{
	Particle p = particleAt(0.5f, 0.25f, 2);
	// Red and blue lie outside 0 to 1 to show the clamping: 1.2 becomes FF, 0.5 becomes 7F (127.5
	// cut to 127) and -0.1 becomes 00.
	p.red = 1.2f;
	p.green = 0.5f;
	p.blue = -0.1f;
	p.alpha = 1.f;
	p.frame = 3;
	draw(0, {p});
	EXPECT_EQ(context->log.front(), "createPrimitive 3 96 0 2");
	EXPECT_EQ(
		ps->primitive()->vertexFormat().getDataFormat(gr::VertexFormat::DT_POSITIONT), gr::VertexFormat::DF_V4_32);
	// Centre (240, 180) on a 320 by 480 viewport, half side 2 x 160 pixels.
	const math::float3 expected[6] = {
		{-80, -140, 0}, {560, -140, 0}, {560, 500, 0}, {-80, -140, 0}, {560, 500, 0}, {-80, 500, 0}};
	const float u[6] = {0.5f, 1, 1, 0.5f, 1, 0.5f};
	const float v[6] = {0.5f, 0.5f, 1, 0.5f, 1, 1};
	for (int i = 0; i < 6; ++i)
	{
		// Clip x 0.5 becomes (0.5 + 1) / 2 x 320 = 240, and clip y 0.25 becomes (1 - 0.25) / 2 x
		// 480 = 180, since pixel rows grow downwards.
		const math::float4 pos = position(gr::VertexFormat::DT_POSITIONT, i);
		EXPECT_FLOAT_EQ(pos.x, expected[i].x) << i;
		EXPECT_FLOAT_EQ(pos.y, expected[i].y) << i;
		EXPECT_EQ(pos.z, 2.f);
		EXPECT_EQ(pos.w, 1.f);
		unsigned int argb = 0;
		memcpy(&argb, element<unsigned char>(gr::VertexFormat::DT_DIFFUSE, i), 4);
		EXPECT_EQ(argb, 0xFFFF7F00u) << i;
		EXPECT_EQ(element<float>(gr::VertexFormat::DT_TEX0, i)[0], u[i]) << i;
		EXPECT_EQ(element<float>(gr::VertexFormat::DT_TEX0, i)[1], v[i]) << i;
	}
	// The positions are already in pixels, so no matrix may be set.
	for (const std::string& call : drawCalls())
		EXPECT_EQ(call.find("setMatrix"), std::string::npos) << call;
}

TEST_F(ParticleRenderersTest, ProjectedStretchAndDegenerateProjection)
{
	Particle p = particleAt(10, 20, 100);
	p.stretch = 2.f;
	p.velocity = math::float3(0, 3, 0);
	draw(5, {p});
	// With an identity projection the corners stay as they are: C (10, 20), X (2, 0), Y (0, 6).
	const math::float4 v0 = position(gr::VertexFormat::DT_POSITION, 0);
	EXPECT_FLOAT_EQ(v0.x, 8.f);
	EXPECT_FLOAT_EQ(v0.y, 26.f);

	// A projection whose w is the view z: a particle on the eye plane is left out.
	math::float4x4 perspective(0.f);
	perspective.setPerspectiveProjection(lang::Math::PI / 2, 1.f, 100.f, 1.f);
	context->projection = perspective;
	// Moves the front plane behind the eye, so that the particle at z = 0 passes the front test
	// and is dropped for its w of 0 instead.
	camera->setFront(-10.f);
	draw(0, {particleAt(0, 0, 0)});
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 0);
	// The dropped particle leaves no gap: the 6 vertices are the second particle's quad.
	draw(0, {particleAt(0, 0, 0), particleAt(0, 0, 10)});
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 6);
}
