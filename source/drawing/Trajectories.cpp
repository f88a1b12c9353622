/*
 * Keeps the dots and puffs of two flights in two arrays of six lists and draws them as sprites.
 * The base, 0 or 3, is the index of the current group's first list. The add calls turn a script's
 * list number into an array index through listOf, while clear and draw go over both groups
 * whatever the base is.
 */
#include <drawing/Trajectories.h>
#include <numbers/DrawingNumbers.h>
#include <numbers/ScriptNumbers.h>
#include <game/Anchor.h>
#include <game/Resources.h>
#include <lang/Debug.h>

namespace
{

const lang::String s_dotSprites[3] = {"TRAIL_WHITE_1", "TRAIL_WHITE_2", "TRAIL_WHITE_3"};
const lang::String s_puffSprite = "FLYER_SPECIAL";

void empty(lang::Array<math::float2>& list) { list.resize(0); }

} // namespace

Trajectories::Trajectories() : m_trajectoryBase(0) {}

void Trajectories::startNew()
{
	// From base 0 the sum is 3, which stays; from 3 it is 6, past the start of the second group,
	// so it wraps to 0.
	m_trajectoryBase += LISTS_PER_GROUP;
	if (m_trajectoryBase > LISTS_PER_GROUP)
		m_trajectoryBase = 0;
	for (int k = m_trajectoryBase; k < m_trajectoryBase + LISTS_PER_GROUP; ++k)
	{
		empty(m_trajectoryPoints[k]);
		empty(m_trajectoryPuffs[k]);
	}
}

int Trajectories::listOf(float which, const char* function) const
{
	const int n = scriptInt(which);
	if (n < 1 || n > LISTS_PER_GROUP)
	{
		lang::Debug::printf("%s: trajectory list %g is not 1, 2 or 3: the point is ignored\n", function, double(which));
		return -1;
	}
	// List numbers start at 1 and array indexes at 0, hence the - 1: with base 3, a which of 2.7
	// gives n = 2 and index 4.
	return m_trajectoryBase - 1 + n;
}

void Trajectories::addPoint(float which, float x, float y)
{
	const int list = listOf(which, "addToTrajectory");
	if (list >= 0)
		m_trajectoryPoints[list].add(math::float2(x, y));
}

void Trajectories::addPuff(float which, float x, float y)
{
	const int list = listOf(which, "addPuffToTrajectory");
	if (list >= 0)
		m_trajectoryPuffs[list].add(math::float2(x, y));
}

void Trajectories::clear()
{
	for (int k = 0; k < LISTS; ++k)
	{
		empty(m_trajectoryPoints[k]);
		empty(m_trajectoryPuffs[k]);
	}
}

void Trajectories::draw(game::Resources* resources) const
{
	if (resources == nullptr)
		return;
	const game::Anchor centred(game::Anchor::VPIVOT, game::Anchor::HPIVOT);
	for (int k = 0; k < LISTS; ++k)
	{
		const lang::Array<math::float2>& points = m_trajectoryPoints[k];
		for (int i = 0; i < points.size(); ++i)
			resources->drawSprite(s_dotSprites[i % 3], points[i].x, points[i].y, centred);
		const lang::Array<math::float2>& puffs = m_trajectoryPuffs[k];
		for (int i = 0; i < puffs.size(); ++i)
			resources->drawSprite(s_puffSprite, puffs[i].x, puffs[i].y, centred);
	}
}
