/*
 * Works out the container's frame, turn and centre from the orientation, the portrait screen size
 * and the system version.
 */
#include <online/ads/BannerLayout.h>
#include <online/SystemVersion.h>
#include <gr/Context.h>
#include <lang/Math.h>

namespace
{

const float s_quarterTurn = lang::Math::PI / 2;
const float s_containerHeight = 64.f;

/** The container's centre's distance from the screen's edge. */
float edgeDistance(const lang::String& systemVersion)
{
	// Half of the 64-point strip is 32, so 32 puts its outer edge exactly on the screen's edge; 23
	// and 14 leave 9 and 18 points of it outside.
	if (SystemVersion::atLeast(systemVersion, "4.3"))
		return 32.f;
	if (SystemVersion::atLeast(systemVersion, "4.2"))
		return 23.f;
	return 14.f;
}

} // namespace

BannerLayout BannerLayout::forScreen(
	int orientation, float screenWidth, float screenHeight, const lang::String& systemVersion)
{
	// On a 320 by 480 screen at "4.3", orientation 1 gives a 480 by 64 frame centred at (288,
	// 240); the others centre it at (32, 240).
	BannerLayout layout;
	layout.width = screenHeight;
	layout.height = s_containerHeight;
	const float d = edgeDistance(systemVersion);
	layout.centerY = screenHeight * 0.5f;
	if (orientation == gr::Context::ORIENTATION_1)
	{
		layout.angle = s_quarterTurn;
		layout.centerX = screenWidth - d;
	}
	else
	{
		layout.angle = -s_quarterTurn;
		layout.centerX = d;
	}
	return layout;
}
