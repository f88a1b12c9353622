/*
 * Checks how EGL_Texture creates, fills, rebuilds and frees its GL objects, by the calls a
 * GLRecorder collects and by its counts of live objects. The fixture's context creates the
 * textures and keeps the list and statistics that the tests read back. A storage chosen from the
 * surface format and the available extensions decides how pixels are uploaded by blt, or whether
 * they are refused. Texture names can be reused after deletion, so several tests check that
 * neither the texture nor the shared EGL_State holds on to an old one.
 */
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/GraphicsException.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>

using gr::EGL_Context;
using gr::EGL_Texture;
using gr::SurfaceFormat;
using Calls = std::vector<std::string>;

namespace
{

void noPresent() {}

class EGL_TextureTest : public ::testing::Test
{
protected:
	EGL_TextureTest() : context(gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, &noPresent)) {}

	// mips counts the levels below the base, so 0 gives a single image. Usage 8 makes a render
	// target, with a framebuffer and a depth renderbuffer beside the texture.
	lang::Ptr<EGL_Texture> make(int w, int h, int mips, SurfaceFormat f, int usage = 0)
	{
		return static_cast<EGL_Texture*>(context->createTexture(w, h, mips, f, nullptr, usage));
	}

	// Must stay above context: the context and its textures make GL calls until they are
	// destroyed, and the recorder has to outlive them.
	GLRecorder gl;
	lang::Ptr<EGL_Context> context;
};

// The characters are copied into the returned std::string before the temporary from format() goes
// away.
std::string message(const gr::GraphicsException& e) { return e.getMessage().format().c_str(); }

} // namespace

TEST_F(EGL_TextureTest, MipChainAndFilters)
{
	gl.clear();
	lang::Ptr<EGL_Texture> t = make(256, 128, 8, SurfaceFormat::A8B8G8R8);
	const Calls images = gl.calls({"glTexImage2D"});
	// Level 0 plus eight mips. At level 8 the width is 256 >> 8 = 1, while 128 >> 8 would be 0 and
	// is held at 1.
	ASSERT_EQ(images.size(), 9u);
	EXPECT_EQ(images[8], GLText::glTexImage2D(GL_TEXTURE_2D, 8, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
	EXPECT_EQ(gl.calls({"glTexParameteri"}),
		(Calls{GLText::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST),
			GLText::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)}));
	gl.clear();
	lang::Ptr<EGL_Texture> single = make(256, 128, 0, SurfaceFormat::R5G6B5);
	// Without mips the minifying filter must not be a mipmap one, as GL treats a texture with
	// missing levels as incomplete under such a filter.
	EXPECT_EQ(gl.calls({"glTexImage2D", "glTexParameteri"}),
		(Calls{GLText::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
			GLText::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
			GLText::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 128, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr)}));
	gl.clear();
	lang::Ptr<EGL_Texture> narrow = make(64, 16, 6, SurfaceFormat::L8);
	// The height reaches 1 at level 4 and stays there while the width goes on halving.
	const int sizes[7][2] = {{64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
	const Calls levels = gl.calls({"glTexImage2D"});
	ASSERT_EQ(levels.size(), 7u);
	for (int i = 0; i < 7; ++i)
		EXPECT_EQ(levels[i],
			GLText::glTexImage2D(
				GL_TEXTURE_2D, i, GL_LUMINANCE, sizes[i][0], sizes[i][1], 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr));
	EXPECT_EQ(context->statistics.allocatedTextures, 3);
	// The statistic counts base levels only: 131072 + 65536 + 1024 = 197632 bytes, although the
	// first and third textures have mips.
	EXPECT_EQ(context->statistics.allocatedTextureMemory, 256 * 128 * 4 + 256 * 128 * 2 + 64 * 16);
	EXPECT_EQ(context->textures().size(), 3u);
	// Dropping the last reference also takes the texture off the context's list.
	single = nullptr;
	EXPECT_EQ(context->textures().size(), 2u);
}

TEST_F(EGL_TextureTest, TooLargeOrColourlessTexturesAreRefusedBeforeAnyGLObject)
{
	// The limit is lowered after the context was created and still applies, so it is not a value
	// fixed at context creation.
	gl.maxTextureSize = 1024;
	gl.clear();
	try
	{
		// One side over the limit is enough; the height of 16 would fit.
		make(2048, 16, 0, SurfaceFormat::A8B8G8R8);
		ADD_FAILURE();
	}
	catch (const gr::GraphicsException& e)
	{
		EXPECT_EQ(message(e), "Texture is too large: 2048x16, maximum supported size: 1024x1024");
	}
	const SurfaceFormat colourless[] = {SurfaceFormat::UNKNOWN, SurfaceFormat::D16, SurfaceFormat::D24S8};
	for (const SurfaceFormat& f : colourless)
	{
		try
		{
			make(16, 16, 0, f);
			ADD_FAILURE() << f.toString();
		}
		catch (const gr::GraphicsException& e)
		{
			EXPECT_EQ(message(e), std::string("Trying to create texture with undefined color format: ") + f.toString());
		}
	}
	// The checks must come before glGenTextures, and a refused texture must leave no trace in the
	// statistics or the list.
	EXPECT_TRUE(gl.calls({"glGenTextures"}).empty());
	EXPECT_EQ(context->statistics.allocatedTextures, 0);
	EXPECT_TRUE(context->textures().empty());
}

TEST_F(EGL_TextureTest, EveryColourFormatHasAStorageGLTakes)
{
	// A requested format with the GL format and type of its storage, and the pixel layout that
	// storage holds. Where layout differs from format, uploaded pixels have to be converted.
	struct Row
	{
		SurfaceFormat::SurfaceFormatType format;
		GLenum glFormat, glType;
		SurfaceFormat::SurfaceFormatType layout;
	};
	const GLenum UB = GL_UNSIGNED_BYTE;
	const Row rows[] = {
		{SurfaceFormat::R8G8B8, GL_RGB, UB, SurfaceFormat::B8G8R8},
		{SurfaceFormat::B8G8R8, GL_RGB, UB, SurfaceFormat::B8G8R8},
		{SurfaceFormat::A8R8G8B8, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::X8R8G8B8, GL_RGB, UB, SurfaceFormat::B8G8R8},
		{SurfaceFormat::R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, SurfaceFormat::R5G6B5},
		{SurfaceFormat::P4, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::P8, GL_LUMINANCE, UB, SurfaceFormat::P8},
		{SurfaceFormat::A8L8, GL_LUMINANCE_ALPHA, UB, SurfaceFormat::A8L8},
		{SurfaceFormat::A4R4G4B4, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::R4G4B4A4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, SurfaceFormat::R4G4B4A4},
		{SurfaceFormat::R5G5B5A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, SurfaceFormat::R5G5B5A1},
		{SurfaceFormat::A8, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::DXT1, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::RGB_PVRTC_GL_4BPP, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
		{SurfaceFormat::ETC1_RGB_4BPP, GL_RGB, UB, SurfaceFormat::B8G8R8},
		{SurfaceFormat::R16F, GL_RGBA, UB, SurfaceFormat::A8B8G8R8},
	};
	for (const Row& r : rows)
	{
		// The two flags say whether PVRTC and ETC1 are available. With both off, compressed
		// formats fall back to plain storage: ETC1 to three bytes per pixel, DXT1 and PVRTC to
		// four.
		const gr::EGL_TextureStorage s = gr::EGL_TextureStorage::of(r.format, false, false);
		EXPECT_FALSE(s.compressed) << SurfaceFormat(r.format).toString();
		EXPECT_EQ(s.glFormat, r.glFormat) << SurfaceFormat(r.format).toString();
		EXPECT_EQ(s.glType, r.glType) << SurfaceFormat(r.format).toString();
		EXPECT_EQ(s.layout, SurfaceFormat(r.layout)) << SurfaceFormat(r.format).toString();
	}
	// Where the GL has the extensions, PVRTC and ETC1 stay compressed.
	EXPECT_EQ(gr::EGL_TextureStorage::of(SurfaceFormat::RGBA_PVRTC_GL_2BPP, true, false).glFormat,
		GLenum(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG));
	EXPECT_TRUE(gr::EGL_TextureStorage::of(SurfaceFormat::ETC1_RGB_4BPP, false, true).compressed);
	// Every colour format from 1 to 39 has a storage.
	for (int f = 1; f < SurfaceFormat::D32; ++f)
		EXPECT_NO_THROW(gr::EGL_TextureStorage::of(SurfaceFormat::SurfaceFormatType(f), false, false)) << f;
}

TEST_F(EGL_TextureTest, Etc1UploadsCompressedWhereTheExtensionExists)
{
	lang::Ptr<EGL_Texture> t = make(64, 64, 0, SurfaceFormat::ETC1_RGB_4BPP);
	// Creation sends no plain image for a compressed storage; the blt below is what hands GL its
	// blocks.
	EXPECT_TRUE(gl.calls({"glTexImage2D"}).empty());
	// ETC1 takes 4 bits per pixel: 64 * 64 / 2 = 2048 bytes, the size expected in the upload call.
	std::vector<unsigned char> blocks(2048, 0x11);
	gl.clear();
	t->blt(0, 0, blocks.data(), 0, 0, 64, 64, SurfaceFormat::ETC1_RGB_4BPP, nullptr, SurfaceFormat());
	EXPECT_EQ(gl.calls({"glCompressedTexImage2D"}),
		Calls{GLText::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, 64, 64, 0, 2048, blocks.data())});
	// Nothing converts into a compressed storage.
	std::vector<unsigned char> rgba(64 * 64 * 4);
	EXPECT_THROW(t->blt(0, 0, rgba.data(), 0, 0, 64, 64, SurfaceFormat::A8B8G8R8, nullptr, SurfaceFormat()),
		gr::GraphicsException);
}

TEST_F(EGL_TextureTest, Etc1IsDecodedWhereTheExtensionIsMissing)
{
	// The extension's name only as the start of a longer word does not count.
	gl.extensions = "GL_OES_framebuffer_object GL_OES_compressed_ETC1_RGB8_texture_more";
	// Releases the old context before the new one is created, so that the two never exist side by
	// side. A new one is needed for hasETC1 to reflect the changed extension string.
	context = nullptr;
	context = gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, &noPresent);
	EXPECT_FALSE(context->hasETC1());
	lang::Ptr<EGL_Texture> t = make(8, 4, 0, SurfaceFormat::ETC1_RGB_4BPP);
	// 8x4 pixels are two blocks of 4x4, at 8 bytes each.
	std::vector<unsigned char> blocks(16, 0x22);
	gl.clear();
	t->blt(0, 0, blocks.data(), 0, 0, 8, 4, SurfaceFormat::ETC1_RGB_4BPP, nullptr, SurfaceFormat());
	EXPECT_TRUE(gl.calls({"glCompressedTexImage2D"}).empty());
	EXPECT_EQ(gl.calls({"glTexSubImage2D"}),
		Calls{GLText::glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, blocks.data())});
	// Appended as a word of its own, the name is now found without a new context. A shorter string
	// that is merely the start of an extension name is still not a match.
	gl.extensions += " GL_OES_compressed_ETC1_RGB8_texture";
	EXPECT_TRUE(gr::hasGLExtension("GL_OES_compressed_ETC1_RGB8_texture"));
	EXPECT_FALSE(gr::hasGLExtension("GL_OES_compressed"));
}

TEST_F(EGL_TextureTest, BltAtAnOffsetWithTightRows)
{
	lang::Ptr<EGL_Texture> t = make(64, 64, 0, SurfaceFormat::B8G8R8);
	std::vector<unsigned char> pixels(32 * 32 * 3, 7);
	gl.clear();
	// The pitch is 96 bytes, exactly 32 pixels of 3 bytes. GL's default unpack alignment of 4
	// would expect padding after rows whose length is not a multiple of 4, hence the glPixelStorei
	// call.
	t->blt(16, 8, pixels.data(), 32 * 3, 0, 32, 32, SurfaceFormat::B8G8R8, nullptr, SurfaceFormat());
	EXPECT_EQ(gl.calls(),
		(Calls{GLText::glBindTexture(GL_TEXTURE_2D, t->textureName()), GLText::glPixelStorei(GL_UNPACK_ALIGNMENT, 1),
			GLText::glTexSubImage2D(GL_TEXTURE_2D, 0, 16, 8, 32, 32, GL_RGB, GL_UNSIGNED_BYTE, pixels.data()),
			GLText::glBindTexture(GL_TEXTURE_2D, 0)}));
	// Palettised pixels without a palette would upload as white: refused.
	EXPECT_THROW(
		t->blt(0, 0, pixels.data(), 4, 0, 4, 4, SurfaceFormat::P8, nullptr, SurfaceFormat()), gr::GraphicsException);
	EXPECT_THROW(
		t->blt(0, 0, pixels.data(), 4, 0, 4, 4, SurfaceFormat::D16, nullptr, SurfaceFormat()), gr::GraphicsException);
}

TEST_F(EGL_TextureTest, ShadowCopiesRebuildTheTextureAfterHibernation)
{
	// Must be on before the blts, since the copies are taken from the pixels passed to them.
	context->setTextureShadowingEnabled(true);
	lang::Ptr<EGL_Texture> t = make(8, 8, 0, SurfaceFormat::A8B8G8R8);
	std::vector<unsigned char> pixels(8 * 8 * 4, 9);
	// Three overlapping 4x4 blocks at x 0, 1 and 2, each kept as its own copy of 4 * 4 * 4 = 64
	// bytes. Their order has to be kept, because later blocks overwrite earlier ones.
	for (int i = 0; i < 3; ++i)
		t->blt(i, 0, pixels.data(), 16, 0, 4, 4, SurfaceFormat::A8B8G8R8, nullptr, SurfaceFormat());
	ASSERT_EQ(t->shadows().size(), 3u);
	EXPECT_EQ(t->shadows()[2]->x, 2);
	EXPECT_EQ(t->shadows()[0]->data.size(), 64u);
	context->hibernateContext();
	// Hibernation deletes the GL objects and zeroes the name, while the EGL_Texture and its copies
	// live on.
	EXPECT_EQ(t->textureName(), 0u);
	EXPECT_EQ(gl.liveTextures(), 0);
	gl.clear();
	context->resumeContext();
	EXPECT_NE(t->textureName(), 0u);
	EXPECT_EQ(gl.calls({"glTexSubImage2D"}).size(), 3u);
	// Still three: replaying the copies must not record them a second time.
	EXPECT_EQ(t->shadows().size(), 3u);
}

TEST_F(EGL_TextureTest, DeallocateThenAllocateMakesFreshNames)
{
	lang::Ptr<EGL_Texture> t = make(16, 16, 0, SurfaceFormat::A8B8G8R8, 8);
	// Has to forget the names it frees. Otherwise allocate or the destructor could delete them
	// again, and by then the same names may belong to new objects.
	t->deallocate();
	gl.clear();
	t->allocate(context, 16, 16, 0, SurfaceFormat::A8B8G8R8, nullptr, 8);
	EXPECT_TRUE(gl.calls({"glDeleteTextures", "glDeleteFramebuffersOES", "glDeleteRenderbuffersOES"}).empty());
	t = nullptr;
	EXPECT_EQ(gl.liveTextures() + gl.liveFramebuffers() + gl.liveRenderbuffers(), 0);
}

TEST_F(EGL_TextureTest, RenderTargetClearsWholeAndRebindsThePreviousTarget)
{
	// A backbuffer name different from that of first, so the final bind shows that the previous
	// target returns and not the backbuffer. It is a global, so it is set back to 0 at the end.
	EAGLBackbufferFrameBuffer = 5;
	lang::Ptr<EGL_Texture> first = make(32, 32, 0, SurfaceFormat::A8B8G8R8, 8);
	context->setRenderTarget(first);
	context->getRenderState2D()->clipRect = gr::Rect(0, 0, 10, 10);
	// Leaves the scissor test on with a 10x10 box. Creating second has to switch it off, or its
	// initial clear would miss part of the 16x16 surface.
	context->clear(0xFF000000, true, false, false); // scissor on, clear colour black
	gl.clear();
	lang::Ptr<EGL_Texture> second = make(16, 16, 0, SurfaceFormat::R5G6B5, 8);
	const GLuint fbo = second->framebuffer();
	// The depth mask is turned on around the clear because glClear honours it, and with writes off
	// the depth buffer would keep undefined contents.
	EXPECT_EQ(gl.calls({"glBindFramebufferOES", "glCheckFramebufferStatusOES", "glDisable", "glClearColor",
				  "glDepthMask", "glClear", "glBindRenderbufferOES"}),
		(Calls{GLText::glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo),
			GLText::glBindRenderbufferOES(GL_RENDERBUFFER_OES, second->depthBuffer()),
			GLText::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), GLText::glDisable(GL_SCISSOR_TEST),
			GLText::glDepthMask(GL_TRUE), GLText::glClearColor(1, 0, 1, 1),
			GLText::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT), GLText::glDepthMask(GL_FALSE),
			GLText::glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0),
			GLText::glBindFramebufferOES(GL_FRAMEBUFFER_OES, first->framebuffer())}));
	EXPECT_EQ(gl.calls({"glTexParameteri"}).size(), 4u);
	EAGLBackbufferFrameBuffer = 0;
}

TEST_F(EGL_TextureTest, IncompleteRenderTargetIsAnError)
{
	// Its value in hexadecimal is 8cd6, which the message shows as the status.
	gl.framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES;
	try
	{
		make(16, 8, 0, SurfaceFormat::L8, 8);
		ADD_FAILURE();
	}
	catch (const gr::GraphicsException& e)
	{
		EXPECT_EQ(message(e), "Render target 16x8 L8 is incomplete (framebuffer status 8cd6)");
	}
	// The failure comes after GL objects were made, so the throwing path must free the texture,
	// framebuffer and renderbuffer and take the texture off the list.
	EXPECT_EQ(gl.liveTextures() + gl.liveFramebuffers() + gl.liveRenderbuffers(), 0);
	EXPECT_TRUE(context->textures().empty());
}

TEST_F(EGL_TextureTest, ReusedNameIsBoundAgain)
{
	lang::Ptr<EGL_Texture> a = make(8, 8, 0, SurfaceFormat::A8B8G8R8);
	const GLuint name = a->textureName();
	gr::EGL_State::sm_current.activeTexture(GL_TEXTURE1);
	// Leaves the name in the shadow slot of unit 1. Destroying a must clear that slot, or the last
	// bind, made with the same number for another texture, would be dropped as a repeat.
	gr::EGL_State::sm_current.bindTexture(name);
	a = nullptr;
	lang::Ptr<EGL_Texture> b = make(8, 8, 0, SurfaceFormat::A8B8G8R8);
	// The test proves something only if the name really was reused, so it stops here otherwise.
	ASSERT_EQ(b->textureName(), name);
	gl.clear();
	gr::EGL_State::sm_current.activeTexture(GL_TEXTURE1);
	gr::EGL_State::sm_current.bindTexture(name);
	EXPECT_EQ(gl.calls({"glBindTexture"}), Calls{GLText::glBindTexture(GL_TEXTURE_2D, name)});
}
