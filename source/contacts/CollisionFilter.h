#ifndef COLLISIONFILTER_H
#define COLLISIONFILTER_H

#include <objects/ObjectRecord.h>

/**
 * Whether two physics objects collide at all (null: a fixture without a record, which always
 * collides). Objects with collisions switched off touch nothing; an object that ignores the
 * player's characters passes through them, through the immovable material and through the
 * character material.
 */
bool collisionAllowed(const ObjectRecord* a, const ObjectRecord* b);

#endif
