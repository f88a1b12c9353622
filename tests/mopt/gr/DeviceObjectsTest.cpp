/*
 * Covers the small pieces shared by device objects: class ids, locking, rectangles, the sort
 * scratch buffer and shader parameter names. Minimal subclasses make the abstract types
 * constructible, so that the behaviour they inherit can be tested. Lifetime is checked with a
 * logging object whose lock, unlock and destructor write to a vector owned by the test. The
 * remaining tests use plain values and need no such objects.
 */
#include <gr/ContextObject.h>
#include <gr/CubeTexture.h>
#include <gr/DIPrimitive.h>
#include <gr/Image.h>
#include <gr/Palette.h>
#include <gr/Rect.h>
#include <gr/Shader.h>
#include <gr/SortBuffer.h>
#include <gr/Texture.h>
#include <lang/Ptr.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Has a fixed size of 1 by 1 and ignores pixel data; getData writes neither output, so a caller
// must not read them afterwards.
class TestTexture : public gr::Texture
{
public:
	int width() const override { return 1; }
	int height() const override { return 1; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat::A8R8G8B8; }
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
		const gr::SurfaceFormat&) override
	{
	}
	void clear() override {}
	gr::Rect rect() const override { return gr::Rect(1, 1); }
	void getData(void**, int*) const override {}
	const lang::String& getName() const override { return m_name; }
	void setName(const lang::String& name) override { m_name = name; }

private:
	lang::String m_name;
};

// Overrides the drawing and pixel methods but not getTexture or getShader, so the test below
// reaches the inherited versions of those two.
class TestImage : public gr::Image
{
public:
	void draw(gr::Context*, float, float, int, int, int, int, float, float) override {}
	void draw(gr::Context*, float, float, float, float, const math::float2*) override {}
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
		const gr::SurfaceFormat&) override
	{
	}
	void clear() override {}
	int width() const override { return 1; }
	int height() const override { return 1; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	void getData(void**, int*) const override {}
};

class TestPalette : public gr::Palette
{
public:
	void setEntries(int, const void*, const gr::SurfaceFormat&, int) override {}
	void getEntries(int, void*, const gr::SurfaceFormat&, int) override {}
	int entries() const override { return 0; }
};

class TestPrimitive : public gr::DIPrimitive
{
public:
	void setShader(gr::Shader*) override {}
	void render() override {}
	PrimType type() const override { return PRIM_TRI; }
	gr::Shader* shader() const override { return nullptr; }
};

// Accepts parameters without storing them, and the getters return fixed values. setName drops its
// argument as well, so name() keeps returning the string as it was constructed.
class TestShader : public gr::Shader
{
public:
	// Returns a new object that copies nothing from this one.
	Shader* clone() const override { return new TestShader; }
	void setTechnique(const char*) override {}
	bool hasTechnique(const char*) override { return false; }
	void setTexture(ParamType, gr::BaseTexture*) override {}
	void setTexture(const char*, gr::BaseTexture*) override {}
	void setMatrix(ParamType, const math::float4x4&) override {}
	void setMatrix(const char*, const math::float4x4&) override {}
	void setMatrixArray(ParamType, math::float4x4**, int) override {}
	void setVector(ParamType, const math::float4&) override {}
	void setVector(const char*, const math::float4&) override {}
	void setFloat(ParamType, float) override {}
	void setFloat(const char*, float) override {}
	gr::BaseTexture* getTexture(const char*) override { return nullptr; }
	math::float4x4 getMatrix(const char*) override { return math::float4x4(); }
	math::float4 getVector(const char*) override { return math::float4(0, 0, 0, 0); }
	float getFloat(const char*) override { return 0; }
	int begin() override { return 1; }
	void beginPass(int) override {}
	void endPass() override {}
	void end() override {}
	void setName(const lang::String&) override {}
	void setSort(SortType) override {}
	int priority() const override { return 0; }
	SortType sort() const override { return SORT_NONE; }
	bool enabled() const override { return true; }
	const lang::String& name() const override { return m_name; }
	int flags() const override { return 0; }

private:
	lang::String m_name;
};

/** Records lock, unlock and destruction in a shared log. */
class LoggingObject : public gr::ContextObject
{
public:
	// Keeps a reference to the log, which must therefore outlive the object, since the destructor
	// still writes to it.
	explicit LoggingObject(std::vector<std::string>& log) : gr::ContextObject(CLASSID_PALETTE), m_log(log) {}
	~LoggingObject() override { m_log.push_back("deleted"); }
	// Logs the numeric value of the lock type, so LOCK_READWRITE appears as "lock 3".
	void lock(LockType type) override { m_log.push_back("lock " + std::to_string(type)); }
	void unlock() override { m_log.push_back("unlock"); }

private:
	std::vector<std::string>& m_log;
};

} // namespace

TEST(DeviceObjectsTest, ClassIdsAndDefaultLockState)
{
	// The three arrays run in parallel: objects[i] must report ids[i], whose numeric value must be
	// numbers[i]. Checking the plain numbers as well catches a reordering of the enum, which a
	// comparison of names alone would miss.
	lang::Ptr<gr::ContextObject> objects[] = {
		new TestTexture, new TestImage, new TestPalette, new TestPrimitive, new TestShader};
	const gr::ContextObject::ClassId ids[] = {gr::ContextObject::CLASSID_TEXTURE, gr::ContextObject::CLASSID_IMAGE,
		gr::ContextObject::CLASSID_PALETTE, gr::ContextObject::CLASSID_PRIMITIVE, gr::ContextObject::CLASSID_SHADER};
	const int numbers[] = {2, 5, 4, 0, 1};
	for (int i = 0; i < 5; ++i)
	{
		EXPECT_EQ(objects[i]->classId(), ids[i]);
		EXPECT_EQ(static_cast<int>(objects[i]->classId()), numbers[i]);
		objects[i]->lock(gr::ContextObject::LOCK_WRITE);
		// Although the lock asked for LOCK_WRITE, the inherited state reports LOCK_READWRITE, so
		// locked() does not tell which mode was requested.
		EXPECT_EQ(objects[i]->locked(), gr::ContextObject::LOCK_READWRITE);
		objects[i]->unlock();
	}
	TestImage image;
	EXPECT_EQ(image.getTexture(), nullptr);
	EXPECT_EQ(image.getShader(), nullptr);
}

TEST(DeviceObjectsTest, LockKeepsObjectAliveUntilAfterUnlock)
{
	std::vector<std::string> log;
	lang::Ptr<gr::ContextObject> owner = new LoggingObject(log);
	{
		// The lock takes its own reference. On leaving the block it must unlock first and release
		// second; the other order would call unlock on a deleted object.
		gr::ContextObject::Lock lock(owner, gr::ContextObject::LOCK_READWRITE);
		owner = nullptr; // the lock holds the last reference now
		EXPECT_EQ(log, (std::vector<std::string>{"lock 3"}));
	}
	EXPECT_EQ(log, (std::vector<std::string>{"lock 3", "unlock", "deleted"}));
}

TEST(DeviceObjectsTest, Rect)
{
	// Two arguments mean width and height, with the left and top edges at 0.
	const gr::Rect r(320, 480);
	EXPECT_EQ(r, gr::Rect(0, 0, 320, 480));
	EXPECT_FALSE(gr::Rect(1, 2, 3, 4) == gr::Rect(1, 2, 3, 5));
	EXPECT_EQ(gr::Rect(), gr::Rect(0, 0, 0, 0));
	gr::Rect s;
	s.setLeft(-32000);
	s.setTop(-32000);
	s.setRight(32000);
	s.setBottom(32000);
	EXPECT_EQ(s, gr::Rect(-32000, -32000, 32000, 32000));
}

TEST(DeviceObjectsTest, SortBufferGrowsAndClearsTail)
{
	gr::SortBuffer buf;
	EXPECT_EQ(buf.capacity(), 0);
	EXPECT_EQ(buf.data(), nullptr);

	buf.reset(0, 0);
	// The size follows 4 * floats + 2 * shorts + 4 bytes, with the number of shorts passed first.
	// Empty input thus still needs 4 bytes, and the first allocation is rounded up to 32.
	EXPECT_EQ(buf.size(), 4);
	EXPECT_EQ(buf.capacity(), 32);

	// 40 shorts and 10 floats need 40 + 80 + 4 = 124 bytes. Doubling the old capacity would give
	// just 64, so the need decides. The floats come first, which puts the shorts at byte 40.
	buf.reset(40, 10);
	EXPECT_EQ(buf.size(), 124);
	EXPECT_EQ(buf.capacity(), 124);
	EXPECT_EQ(reinterpret_cast<unsigned char*>(buf.floats), buf.data());
	EXPECT_EQ(reinterpret_cast<unsigned char*>(buf.shorts), buf.data() + 40);
	// Dirties bytes 40 to 119, so that the smaller reset that follows has something to clear.
	for (int i = 0; i < 40; ++i)
		buf.shorts[i] = 0xFFFF;

	// Now 4 + 8 + 4 = 16 bytes are in use and the block is kept. The bytes from 16 up to the
	// capacity must be zeroed, which the loop below counts.
	buf.reset(4, 1);
	EXPECT_EQ(buf.size(), 16);
	EXPECT_EQ(buf.capacity(), 124);
	int nonZero = 0;
	for (int i = 16; i < 124; ++i)
		nonZero += buf.data()[i] != 0;
	EXPECT_EQ(nonZero, 0);

	buf.reset(100, 0); // 204 bytes: twice the old capacity wins over the need
	EXPECT_EQ(buf.capacity(), 248);
}

TEST(DeviceObjectsTest, ShaderParameterNames)
{
	EXPECT_STREQ(gr::Shader::toString(gr::Shader::PARAM_LIGHTC7), "LIGHTC7");
	// 25 is the last value with a name of its own; 26 lies past the end and falls back to "NONE"
	// instead of reading beyond the table.
	EXPECT_STREQ(gr::Shader::toString(static_cast<gr::Shader::ParamType>(25)), "LIGHTC7");
	EXPECT_STREQ(gr::Shader::toString(gr::Shader::PARAM_NONE), "NONE");
	EXPECT_STREQ(gr::Shader::toString(gr::Shader::PARAM_BONEWORLDTM), "BONEWORLDTM");
	EXPECT_STREQ(gr::Shader::toString(gr::Shader::PARAM_LIGHTP0), "LIGHTP0");
	EXPECT_STREQ(gr::Shader::toString(static_cast<gr::Shader::ParamType>(26)), "NONE");
	EXPECT_STREQ(gr::PARAM_NAMES[9], "TIME");
}
