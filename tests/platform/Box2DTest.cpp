// Box2D is built with our tuning constants: a thicker skin and quicker sleep than the stock build.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

TEST(Box2D, TuningConstantsHaveOurValues)
{
	EXPECT_EQ(b2_linearSlop, 0.05f);
	EXPECT_EQ(b2_polygonRadius, 0.1f);
	EXPECT_EQ(b2_linearSleepTolerance, 0.1f);
	EXPECT_EQ(b2_timeToSleep, 0.25f);
	b2PolygonShape box;
	box.SetAsBox(1, 1);
	EXPECT_EQ(box.m_radius, 0.1f);
}

// A 2x2 box dropped from 10 units onto flat ground (y grows downwards) falls asleep after 36 steps
// and rests on the two skins, 0.149 above the ground (the stock constants give 43 steps and 0.015).
TEST(Box2D, DroppedBoxSleepsEarlyOnItsSkin)
{
	b2World world(b2Vec2(0, 20));
	b2BodyDef groundDef;
	b2Body* ground = world.CreateBody(&groundDef);
	b2PolygonShape groundShape;
	groundShape.SetAsBox(50, 1, b2Vec2(0, 1), 0);
	ground->CreateFixture(&groundShape, 0);

	b2BodyDef boxDef;
	boxDef.type = b2_dynamicBody;
	boxDef.position.Set(0, -10);
	b2Body* box = world.CreateBody(&boxDef);
	b2PolygonShape boxShape;
	boxShape.SetAsBox(1, 1);
	box->CreateFixture(&boxShape, 1);

	int step = 0;
	while (box->IsAwake() && step < 300)
	{
		world.Step(1.0f / 30, 10, 10);
		++step;
	}
	EXPECT_NEAR(step, 36, 1);
	EXPECT_NEAR(-(box->GetPosition().y + 1), 0.149f, 0.002f);
}
