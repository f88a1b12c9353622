#ifndef GAMEAPPSTATE_H
#define GAMEAPPSTATE_H

/**
 * The application object's zoom and audio state. The application object owns it, hands it to the
 * game object it makes and advances it every frame (wheel, smooth zoom, pinch); the game object
 * reads the zoom for the scripts and its script functions set the scale, the zoom limits and the
 * switches.
 */
struct GameAppState
{
	/** The current zoom scale. */
	float scale = 1.f;
	/** The zoom reference: the scale before the last wheel step, or the last "setWorldScale". */
	float previousScale = 1.f;
	/** A running smooth zoom continues only below this scale ("setMaxWorldScale"). */
	float maxContinuingScale = 100.f;
	/** Smooth zoom: start and target scale, elapsed time (-1: none running) and duration. */
	float smoothZoomStart = 1.f;
	float smoothZoomTarget = 1.f;
	float smoothZoomElapsed = -1.f;
	float smoothZoomDuration = -1.f;
	/** Whether the wheel zooms smoothly ("enableSmoothZooming"). */
	bool smoothZoomEnabled = true;
	/** Stored for the scripts ("setIsMultitouchMouseWheelSimulationEnabled"); nothing reads it. */
	bool multitouchWheelSimulation = false;
	/** Whether the application has switched audio on (between activations). */
	bool audioActive = false;
};

#endif
