#include <contacts/Wobble.h>
#include <lang/Math.h>
#include <cmath>

namespace
{

/** Start amplitude per unit of impact, and the largest start. */
const float s_startPerImpact = 0.02f;
const float s_largestStart = 0.1f;
/** The largest amplitude, and the swing rate at it. */
const float s_largestAmplitude = 4.0f;
const float s_rateAtLargest = 400.0f;
/** Below this amplitude the wobble is over. */
const float s_endAmplitude = 0.01f;
/** Swing rate per unit of amplitude, and per unit of the object's wobble rate. */
const float s_ratePerAmplitude = 100.0f;
const float s_ratePerWobbleRate = 5.0f;

} // namespace

void startWobble(ObjectRecord& record, float impact)
{
	float start = impact * s_startPerImpact;
	if (start > s_largestStart)
		start = s_largestStart;
	if (record.wobbleAmplitude < start)
	{
		record.wobbleStart = start;
		record.wobbling = true;
	}
}

void advanceWobble(ObjectRecord& record, float dt, float phase)
{
	record.wobbleTime += dt;
	float amplitude = (1.f - record.wobbleTime) * record.wobbleStart * record.wobbleFactor;
	float rate;
	if (amplitude > s_largestAmplitude)
	{
		amplitude = s_largestAmplitude;
		rate = s_rateAtLargest;
	}
	else if (amplitude <= s_endAmplitude)
	{
		record.wobbling = false;
		record.wobbleAmplitude = 0;
		record.wobbleStart = 0;
		record.wobbleTime = 0;
		return;
	}
	else
	{
		rate = amplitude * s_ratePerAmplitude;
	}
	record.wobbleAmplitude = amplitude;
	const float angularRate = rate + record.wobbleRate * s_ratePerWobbleRate;
	record.scaleX = record.baseScaleX + amplitude * std::sin(phase + angularRate * record.wobbleTime);
	record.scaleY = record.baseScaleY + amplitude * std::sin(lang::Math::PI + angularRate * record.wobbleTime + phase);
}
