#ifndef ROLLINGSOUNDS_H
#define ROLLINGSOUNDS_H

/**
 * The loudness of a rolling circle's sound, 0 to 1: radius times mass times angular speed, scaled
 * so that a circle of radius 1 and mass 10 turning at 20 rad/s plays at half volume.
 */
float rollingVolume(float radius, float mass, float angularSpeed);

#endif
