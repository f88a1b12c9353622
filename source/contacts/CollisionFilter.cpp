/*
 * Decides from two objects' flags and materials whether they may touch, testing the ignore rule
 * from both sides so that the order of the arguments does not matter.
 */
#include <contacts/CollisionFilter.h>

namespace
{

/** The materials that objects ignoring the player's characters pass through. */
bool isPassedThrough(const ObjectRecord& record)
{
	return record.material == ObjectRecord::MATERIAL_IMMOVABLE || record.material == ObjectRecord::MATERIAL_CHARACTER;
}

} // namespace

bool collisionAllowed(const ObjectRecord* a, const ObjectRecord* b)
{
	if (a == nullptr || b == nullptr)
		return true;
	if (!a->collisionEnabled || !b->collisionEnabled)
		return false;
	if (a->ignoresFlyerContacts && (isPassedThrough(*b) || b->isFlyer))
		return false;
	// From here only b's own ignore flag can still part the pair.
	if (!b->ignoresFlyerContacts)
		return true;
	if (isPassedThrough(*a))
		return false;
	return !a->isFlyer;
}
