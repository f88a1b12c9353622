/*
 * Checks the context base class through stub subclasses: its counters, the mapping from logical to
 * screen points, and the scope object that brackets a scene. The scene tests share a string log
 * that the context writes to, so the order of calls and deletion can be compared. That log is
 * declared before the context, because the destructor may write to it too.
 */
#include <gr/Context.h>
#include <support/StubContext.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

/** Logs its scene brackets and its deletion. */
class LoggingContext : public StubContext
{
public:
	std::vector<std::string>* log = nullptr;

	~LoggingContext() override { note("deleted"); }
	void beginScene() override { note("beginScene"); }
	void endScene() override { note("endScene"); }

private:
	void note(const char* what)
	{
		if (log)
			log->push_back(what);
	}
};

} // namespace

TEST(ContextTest, NewContextHasZeroStatisticsAndNoShadowing)
{
	StubContext c;
	// Walks the counters as an int array from the first field; this relies on eleven ints lying
	// side by side, which the sizeof check in the reset test backs.
	const int* counters = &c.statistics.renderedFrames;
	for (int i = 0; i < 11; ++i)
		EXPECT_EQ(counters[i], 0) << i;
	EXPECT_FALSE(c.isTextureShadowingEnabled());
}

TEST(ContextTest, StatisticsResetClearsAllElevenCounters)
{
	StubContext c;
	int* counters = &c.statistics.renderedFrames;
	for (int i = 0; i < 11; ++i)
		counters[i] = i + 1;
	c.statistics.reset();
	for (int i = 0; i < 11; ++i)
		EXPECT_EQ(counters[i], 0) << i;
	EXPECT_EQ(sizeof(gr::Context::Statistics), 11 * sizeof(int));
}

TEST(ContextTest, TransformPointToScreenByOrientation)
{
	// The cases assume a 320 by 480 surface: orientation 1 maps (x, y) to (y, 320 - x), so (10,
	// 20) gives (20, 310). Values outside 0 to 3 leave the point alone.
	struct Case
	{
		int orientation, x, y, expectedX, expectedY;
	} cases[] = {
		{0, 10, 20, 10, 20},
		{1, 10, 20, 20, 310},
		{2, 10, 20, 310, 460},
		{3, 10, 20, 460, 10},
		{1, 0, 0, 0, 320},
		{1, 320, 480, 480, 0},
		{7, 10, 20, 10, 20},
		{-1, 10, 20, 10, 20},
	};
	for (const Case& k : cases)
	{
		StubContext c;
		c.currentOrientation = static_cast<gr::Context::OrientationType>(k.orientation);
		int x = k.x;
		int y = k.y;
		c.transformPointToScreen(x, y);
		EXPECT_EQ(x, k.expectedX) << "orientation " << k.orientation;
		EXPECT_EQ(y, k.expectedY) << "orientation " << k.orientation;
	}
}

TEST(ContextTest, RenderSceneEndsSceneBeforeReleasingLastReference)
{
	std::vector<std::string> log;
	LoggingContext* c = new LoggingContext;
	c->log = &log;
	{
		// The scene takes the first reference to c, so leaving the block deletes it and c must not
		// be used afterwards.
		gr::Context::RenderScene scene(c);
		EXPECT_EQ(log, (std::vector<std::string>{"beginScene"}));
		EXPECT_EQ(c->referenceCount(), 1);
	}
	EXPECT_EQ(log, (std::vector<std::string>{"beginScene", "endScene", "deleted"}));
}

TEST(ContextTest, RenderSceneLeavesOtherHoldersAlone)
{
	std::vector<std::string> log;
	lang::Ptr<LoggingContext> c = new LoggingContext;
	c->log = &log;
	{
		gr::Context::RenderScene scene(c);
		EXPECT_EQ(c->referenceCount(), 2);
	}
	EXPECT_EQ(c->referenceCount(), 1);
	EXPECT_EQ(log, (std::vector<std::string>{"beginScene", "endScene"}));
	c->log = nullptr;
}

TEST(ContextTest, HibernateAndResumeDoNothingInTheBase)
{
	StubContext c;
	c.statistics.allocatedTextures = 3;
	c.hibernateContext();
	c.resumeContext();
	EXPECT_EQ(c.statistics.allocatedTextures, 3);
	EXPECT_FALSE(c.isTextureShadowingEnabled());
}
