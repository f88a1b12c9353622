#ifndef WOBBLE_H
#define WOBBLE_H

#include <objects/ObjectRecord.h>

/**
 * The squash-and-stretch wobble of a hit object: its drawing scales swing around their rest
 * values with an amplitude that dies away over about a second.
 */

/**
 * Starts a wobble of an object hit with the impact: impact * 0.02, at most 0.1, unless a stronger
 * one is running. Its time runs on from where it stands.
 */
void startWobble(ObjectRecord& record, float impact);

/**
 * Advances a running wobble by dt and sets the drawing scales. phase (radians) keeps neighbouring
 * objects from swinging in step. A wobble that has died away ends and leaves the scales as they are.
 */
void advanceWobble(ObjectRecord& record, float dt, float phase);

#endif
