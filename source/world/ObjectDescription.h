#ifndef OBJECTDESCRIPTION_H
#define OBJECTDESCRIPTION_H

#include <lang/Array.h>
#include <lang/String.h>
#include <box2d/b2_math.h>

/** A physics object to make, as "createBox", "createCircle" and "createPolygon" describe it. */
struct ObjectDescription
{
	enum Shape
	{
		SHAPE_BOX,
		SHAPE_CIRCLE,
		SHAPE_POLYGON,
	};

	Shape shape = SHAPE_BOX;
	lang::String name;
	/** The sprite or composite sprite it shows. */
	lang::String sprite;
	/** Its centre, in physics units. */
	float x = 0, y = 0;
	/** A box's measures; a circle's radius in width; a polygon's only for its table. */
	float width = 0, height = 0;
	/** 0 (and for boxes exactly 100) makes an object that does not move. */
	float density = 0;
	float friction = 0;
	float restitution = 0;
	bool collisionEnabled = false;
	/** A flying character: damped turning, and circles join the flying circles. */
	bool flyer = false;
	float zOrder = 0;
	/** A polygon's outline in the body's frame (3 to 8 vertices, convex). */
	lang::Array<b2Vec2> vertices;

	/** The script function that creates the shape, for messages. */
	const char* function() const
	{
		return shape == SHAPE_BOX ? "createBox" : shape == SHAPE_CIRCLE ? "createCircle" : "createPolygon";
	}
};

#endif
