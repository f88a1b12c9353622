#include <contacts/CollisionFilter.h>

namespace
{

/** The materials that objects ignoring the player's characters pass through. */
bool isPassedThrough(const GameLua::RenderObjectData& record)
{
	return record.material == GameLua::MATERIAL_IMMOVABLE || record.material == GameLua::MATERIAL_CHARACTER;
}

} // namespace

bool collisionAllowed(const GameLua::RenderObjectData* a, const GameLua::RenderObjectData* b)
{
	if (a == nullptr || b == nullptr)
		return true;
	if (!a->collisionEnabled || !b->collisionEnabled)
		return false;
	if (a->ignoresFlyerContacts && (isPassedThrough(*b) || b->isFlyer))
		return false;
	if (!b->ignoresFlyerContacts)
		return true;
	if (isPassedThrough(*a))
		return false;
	return !a->isFlyer;
}
