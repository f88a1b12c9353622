// The context's device-object factories on the recording GL: formats, statistics, the texture
// list, the dynamic-primitive pool and hibernation.
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Primitive.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/ogles/convertToCompatibleSurfaceFormat.h>
#include <gr/GraphicsException.h>
#include <gr/Image.h>
#include <gr/Texture.h>
#include <io/IOException.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>
#include "PngFixture.h"

using gr::Primitive;
using gr::SurfaceFormat;
using gr::VertexFormat;
using Calls = std::vector<std::string>;

namespace
{

void noPresent() {}

class EGL_ContextFactoriesTest : public ::testing::Test
{
protected:
	EGL_ContextFactoriesTest() : context(gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, &noPresent)) {}

	// The recorder must come first: creating the context already calls GL, and destroying it
	// should still find the recorder.
	GLRecorder gl;
	lang::Ptr<gr::EGL_Context> context;
};

} // namespace

TEST_F(EGL_ContextFactoriesTest, FormatsTheTexturesCanTake)
{
	struct Case
	{
		SurfaceFormat asked;
		const char* extensions;
		SurfaceFormat used;
	};
	// Three-byte and four-byte colours change to the component order GL takes, and palette formats
	// widen to 32 bits. ETC1 survives only if its extension is a whole word of the space-separated
	// list, be it the first or the last. A longer name that merely contains it, at either end,
	// does not count, and the texture becomes R5G6B5.
	const Case cases[] = {
		{SurfaceFormat::R8G8B8, "", SurfaceFormat::B8G8R8},
		{SurfaceFormat::A8R8G8B8, "", SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::P4, "", SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::P8, "", SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::R5G6B5, "", SurfaceFormat::R5G6B5},
		{SurfaceFormat::A8B8G8R8, "", SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::ETC1_RGB_4BPP, "GL_OES_rgb8_rgba8 GL_OES_compressed_ETC1_RGB8_texture",
			SurfaceFormat::ETC1_RGB_4BPP},
		{SurfaceFormat::ETC1_RGB_4BPP, "GL_OES_compressed_ETC1_RGB8_texture GL_x", SurfaceFormat::ETC1_RGB_4BPP},
		{SurfaceFormat::ETC1_RGB_4BPP, "GL_OES_compressed_ETC1_RGB8_texture_more", SurfaceFormat::R5G6B5},
		{SurfaceFormat::ETC1_RGB_4BPP, "xGL_OES_compressed_ETC1_RGB8_texture", SurfaceFormat::R5G6B5},
		{SurfaceFormat::ETC1_RGB_4BPP, "", SurfaceFormat::R5G6B5},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.asked.toString() << " [" << c.extensions << "]");
		// The list changes while the context lives, so the conversion has to look at the
		// extensions on each call. A value remembered from the first row would fail the ETC1 rows.
		gl.extensions = c.extensions;
		EXPECT_EQ(gr::convertToCompatibleSurfaceFormat(c.asked), c.used);
		lang::Ptr<gr::Texture> t = context->createTexture(64, 64, 0, c.asked, nullptr, 0);
		// The texture reports the format it really has, not the one asked for, so callers must
		// read it back before they work out pixel sizes.
		EXPECT_EQ(t->format(), c.used);
	}
}

TEST_F(EGL_ContextFactoriesTest, TexturesAreCountedAndListed)
{
	lang::Ptr<gr::Texture> a = context->createTexture(64, 32, 6, SurfaceFormat::A8R8G8B8, nullptr, 0);
	lang::Ptr<gr::Texture> b = context->createTexture(16, 16, 0, SurfaceFormat::R5G6B5, nullptr, 2);
	EXPECT_EQ(context->statistics.allocatedTextures, 2);
	// 8192 bytes for the 32-bit texture and 512 for the 16-bit one. The 6 passed as third argument
	// for the first adds nothing to the count.
	EXPECT_EQ(context->statistics.allocatedTextureMemory, 64 * 32 * 4 + 16 * 16 * 2);
	lang::Ptr<gr::Image> image = context->createImage(10, 10, 0, SurfaceFormat::R5G6B5, nullptr);
	// The image's texture is listed and counted as a texture too.
	EXPECT_EQ(context->statistics.allocatedTextures, 3);
	EXPECT_EQ(context->textures().size(), 3u);
	EXPECT_EQ(context->textures()[2], image->getTexture());
	// Listed twice: both entries go, the others keep their order.
	context->addTexture(static_cast<gr::EGL_Texture*>(a.ptr()));
	// The list is a, b, the image's texture and a again before this call, and b and the image's
	// texture after it. Asking once more for a texture that is no longer listed changes nothing.
	context->removeTexture(a);
	ASSERT_EQ(context->textures().size(), 2u);
	EXPECT_EQ(context->textures()[0], b.ptr());
	context->removeTexture(a);
	EXPECT_EQ(context->textures().size(), 2u);
	// Releasing the image destroys its texture as well, which takes itself off the list and leaves
	// only b.
	image = nullptr;
	EXPECT_EQ(context->textures().size(), 1u);
	EXPECT_THROW(context->createCubeTexture("cube.dds"), gr::GraphicsException);
}

TEST_F(EGL_ContextFactoriesTest, PrimitivesAndTheDynamicPool)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32).addDiffuse(VertexFormat::DF_V4_8);
	lang::Ptr<Primitive> p = context->createPrimitive(Primitive::PRIM_TRISTRIP, f, 10, 12, gr::Context::USAGE_DEFAULT);
	EXPECT_EQ(p->type(), Primitive::PRIM_TRISTRIP);
	EXPECT_EQ(p->vertices(), 10);
	EXPECT_EQ(p->indices(), 12);
	EXPECT_EQ(p->vertexFormat().alignEach(), 4);
	EXPECT_FALSE(static_cast<gr::EGL_Primitive*>(p.ptr())->isDynamic());

	struct Case
	{
		Primitive::PrimType type;
		int vertices, indices;
		int sameAs; // an earlier row whose primitive comes back, or -1 for a new (or replaced) one
		int capacity, indexCapacity;
	};
	// Capacities round up to a power of two and start at 32: 33 gives 64 and 129 gives 256. No
	// indices stay at 0 until some are wanted, and 65535 is kept as it is, not rounded to 65536. A
	// replacement never shrinks the other capacity: asking for 100 vertices and no indices still
	// returns the 32 indices of the row before, and the last row keeps the 32 vertices of the line
	// entry.
	const Case cases[] = {
		{Primitive::PRIM_TRI, 6, 0, -1, 32, 0},
		{Primitive::PRIM_TRI, 30, 0, 0, 32, 0},
		{Primitive::PRIM_TRI, 32, 0, 0, 32, 0},
		{Primitive::PRIM_TRI, 33, 0, -1, 64, 0}, // the 32 is replaced, not joined by a second one
		{Primitive::PRIM_LINE, 6, 0, -1, 32, 0},
		{Primitive::PRIM_TRI, 10, 0, 3, 64, 0},
		{Primitive::PRIM_TRI, 10, 6, -1, 64, 32}, // indices wanted: replaced, vertex capacity kept
		{Primitive::PRIM_TRI, 100, 0, -1, 128, 32},
		{Primitive::PRIM_TRI, 129, 33, -1, 256, 64},
		{Primitive::PRIM_LINE, 0, 65535, -1, 32, 65535},
	};
	std::vector<Primitive*> got;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.type << ": " << c.vertices << ", " << c.indices);
		Primitive* d = context->getDynamicPrimitive(c.type, f, c.vertices, c.indices);
		if (c.sameAs >= 0)
		{
			// Only addresses are compared, and the row named is the one the pool last returned for
			// that type. Rows with -1 make no claim about the address, since a new object may be
			// allocated where the replaced one was.
			EXPECT_EQ(d, got[size_t(c.sameAs)]);
		}
		EXPECT_EQ(d->type(), c.type);
		EXPECT_EQ(d->vertices(), c.capacity);
		EXPECT_EQ(d->indices(), c.indexCapacity);
		EXPECT_TRUE(static_cast<gr::EGL_Primitive*>(d)->isDynamic());
		got.push_back(d);
	}
	// Another format is another pool entry.
	VertexFormat g;
	g.addPosition(VertexFormat::DF_V3_32);
	// The triangle entry for the first format has grown to 256 by now, so a capacity of 32 shows
	// that this is a separate entry.
	EXPECT_EQ(context->getDynamicPrimitive(Primitive::PRIM_TRI, g, 6, 0)->vertices(), 32);
	EXPECT_EQ(gl.liveBuffers(), 3); // only the static primitive has buffer objects
}

TEST_F(EGL_ContextFactoriesTest, HibernationDoesNothingWhileShadowingIsOff)
{
	// Created while shadowing is off, so there is no copy to restore it from. Hibernating has to
	// leave its GL texture alone, or the contents would be lost.
	lang::Ptr<gr::Texture> t = context->createTexture(16, 16, 0, SurfaceFormat::R5G6B5, nullptr, 0);
	gl.clear();
	context->hibernateContext();
	context->resumeContext();
	EXPECT_TRUE(gl.calls().empty());
	EXPECT_NE(static_cast<gr::EGL_Texture*>(t.ptr())->textureName(), 0u);
	// With shadowing on, the GL textures go and come back with their contents.
	context->setTextureShadowingEnabled(true);
	lang::Ptr<gr::Texture> s = context->createTexture(4, 4, 0, SurfaceFormat::A8B8G8R8, nullptr, 0);
	const std::vector<uint32_t> pixels(16, 0xFF00FF00u);
	// The 16 after the pixels is the row pitch in bytes, 4 pixels of 4 bytes each.
	s->blt(0, 0, pixels.data(), 16, 0, 4, 4, SurfaceFormat::A8B8G8R8, nullptr, SurfaceFormat());
	const int live = gl.liveTextures();
	context->hibernateContext();
	// Both textures go, including the one created before shadowing was turned on.
	EXPECT_EQ(gl.liveTextures(), live - 2);
	gl.clear();
	context->resumeContext();
	EXPECT_EQ(gl.liveTextures(), live);
	// Both textures come back but only one upload follows: of the two, only s was ever given
	// pixels.
	EXPECT_EQ(gl.calls({"glTexSubImage2D"}).size(), 1u);
	EXPECT_EQ(gl.calls({"glFinish"}).size(), 1u);
}

TEST_F(EGL_ContextFactoriesTest, TextureFromAPngFile)
{
	const std::string path = fixture::scratchPath("factories_rgb.png");
	fixture::writePng(path, 100, 50, 3, fixture::noise(100 * 50 * 3, 1));
	gl.clear();
	lang::Ptr<gr::Texture> t = context->createTexture(lang::String(path.c_str()));
	EXPECT_EQ(t->format(), SurfaceFormat::B8G8R8);
	EXPECT_EQ(std::string(t->getName().c_str()), path);
	EXPECT_EQ(context->statistics.allocatedTextures, 1);
	// A texture made from a file keeps the picture's own size, 15000 bytes at 3 bytes a pixel.
	// Rounding up to powers of two happens only for images.
	EXPECT_EQ(context->statistics.allocatedTextureMemory, 100 * 50 * 3);
	// One upload: the level gets its storage with its pixels, not empty first and filled after.
	EXPECT_EQ(gl.calls({"glTexImage2D", "glTexSubImage2D"}),
		(Calls{GLText::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 100, 50, 0, GL_RGB, GL_UNSIGNED_BYTE, "pixels")}));
}

TEST_F(EGL_ContextFactoriesTest, EveryLevelOfAPvrFileIsUploadedAndCounted)
{
	const std::string path = fixture::scratchPath("factories_levels.pvr");
	fixture::writeFile(path, fixture::pvrR5G6B5(16, 8, 3));
	gl.clear();
	lang::Ptr<gr::Texture> t = context->createTexture(lang::String(path.c_str()));
	EXPECT_EQ(t->format(), SurfaceFormat::R5G6B5);
	// 256 + 64 + 16 = 336 bytes: each level halves both sides, and the count covers all three
	// levels, not just the first.
	EXPECT_EQ(context->statistics.allocatedTextureMemory, 16 * 8 * 2 + 8 * 4 * 2 + 4 * 2 * 2);
	const GLenum T = GL_UNSIGNED_SHORT_5_6_5;
	// The last argument only tells a call that brings pixels from one with nullptr, which reserves
	// empty storage. The word itself is not compared with the data.
	EXPECT_EQ(gl.calls({"glTexImage2D", "glTexSubImage2D"}),
		(Calls{GLText::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16, 8, 0, GL_RGB, T, "p"),
			GLText::glTexImage2D(GL_TEXTURE_2D, 1, GL_RGB, 8, 4, 0, GL_RGB, T, "p"),
			GLText::glTexImage2D(GL_TEXTURE_2D, 2, GL_RGB, 4, 2, 0, GL_RGB, T, "p")}));
}

TEST_F(EGL_ContextFactoriesTest, ImageFromAPngFile)
{
	const std::string path = fixture::scratchPath("factories_rgba.png");
	fixture::writePng(path, 100, 50, 4, fixture::noise(100 * 50 * 4, 2));
	lang::Ptr<gr::Image> image = context->createImage(lang::String(path.c_str()));
	EXPECT_EQ(image->width(), 100);
	EXPECT_EQ(image->height(), 50);
	EXPECT_EQ(image->format(), SurfaceFormat::A8B8G8R8);
	// An image keeps the picture's size of 100 by 50, while its texture rounds each side up to a
	// power of two, 128 by 64. Code that computes texture coordinates has to allow for the
	// difference.
	EXPECT_EQ(image->getTexture()->width(), 128);
	EXPECT_EQ(image->getTexture()->height(), 64);
	EXPECT_EQ(std::string(image->getTexture()->getName().c_str()), path);
	EXPECT_EQ(context->statistics.allocatedImages, 1);
	// Image memory counts the picture's 20000 bytes, not the larger texture behind it, which is
	// counted under textures.
	EXPECT_EQ(context->statistics.allocatedImageMemory, 100 * 50 * 4);
	EXPECT_EQ(context->statistics.allocatedTextures, 1);
	// The picture covers part of its power-of-two texture: the level is made whole (empty, as
	// any texture starts) and the picture written into it.
	EXPECT_EQ(gl.calls({"glTexImage2D", "glTexSubImage2D"}),
		(Calls{GLText::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr),
			GLText::glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 100, 50, GL_RGBA, GL_UNSIGNED_BYTE, "pixels")}));
	// Textures made by hand keep their storage from the start.
	gl.clear();
	lang::Ptr<gr::Texture> empty = context->createTexture(8, 4, 0, SurfaceFormat::A8B8G8R8, nullptr, 0);
	EXPECT_EQ(gl.calls({"glTexImage2D"}),
		(Calls{GLText::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr)}));
}

TEST_F(EGL_ContextFactoriesTest, UnreadableOrTooLargeFilesLeaveNothingBehind)
{
	// 1500 fits as a texture but not as an image, whose texture rounds it up to 2048.
	gl.maxTextureSize = 2000;
	// Both pictures are one row high, so only the width can exceed the limit of 2000.
	fixture::writePng(fixture::scratchPath("factories_wide.png"), 1500, 1, 3, fixture::noise(1500 * 3, 3));
	fixture::writePng(fixture::scratchPath("factories_wider.png"), 2100, 1, 3, fixture::noise(2100 * 3, 4));
	// A header that states 3000 by 10 pixels, and no pixel data behind it: refused for its size
	// before the reader would find the data missing.
	std::vector<unsigned char> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
		0, 0, 0x0B, 0xB8, 0, 0, 0, 10, 8, 2, 0, 0, 0};
	fixture::writeFile(fixture::scratchPath("factories_huge.png"), header);
	fixture::writeFile(fixture::scratchPath("factories_garbage.png"), fixture::noise(200, 5));
	struct Case
	{
		const char* file;
		bool image;
		const char* error; // "io", "gr" or null for a success
	};
	// The same 1500 pixel file fails as an image and succeeds as a texture, so the check has to
	// use the size of the texture to be made, not that of the picture. Content that cannot be read
	// is reported as an I/O error, a size beyond the limit as a graphics error.
	const Case cases[] = {
		{"factories_missing.png", false, "io"},
		{"factories_garbage.png", true, "io"},
		{"factories_huge.png", false, "gr"},
		{"factories_huge.png", true, "gr"},
		{"factories_wide.png", true, "gr"},
		{"factories_wide.png", false, nullptr},
		{"factories_wider.png", false, "gr"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.file << (c.image ? " as image" : " as texture"));
		const lang::String path(fixture::scratchPath(c.file).c_str());
		const int textures = gl.liveTextures();
		std::string error = "none";
		try
		{
			// The common base class holds either kind of object. The pointer lives inside the try
			// block, so even the row that succeeds has released its object before the counts below
			// are compared.
			lang::Ptr<gr::ContextObject> made;
			if (c.image)
				made = context->createImage(path);
			else
				made = context->createTexture(path);
		}
		catch (const gr::GraphicsException& e)
		{
			error = "gr";
			// Ties the exception to the size check, so that another graphics error does not pass
			// for it.
			EXPECT_NE(std::string(e.getMessage().format().c_str()).find("too large"), std::string::npos);
		}
		catch (const io::IOException&)
		{
			error = "io";
		}
		// A std::string cannot be compared with a null pointer, so a row without an error is
		// turned into "none", the value the string starts with.
		EXPECT_EQ(error, c.error != nullptr ? c.error : "none");
		EXPECT_EQ(gl.liveTextures(), textures);
		EXPECT_TRUE(context->textures().empty());
	}
}
