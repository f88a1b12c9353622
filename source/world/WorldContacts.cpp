#include <world/GameWorld.h>
#include <contacts/CollisionFilter.h>
#include <contacts/ContactDamage.h>
#include <contacts/ContactTables.h>

namespace
{

ObjectRecord* recordOf(b2Fixture* fixture) { return reinterpret_cast<ObjectRecord*>(fixture->GetUserData().pointer); }

} // namespace

bool GameWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) { return collisionAllowed(recordOf(a), recordOf(b)); }

void GameWorld::BeginContact(b2Contact* contact)
{
	// Box2D calls this from its steps and from their time-of-impact sub-steps; a script error
	// here is kept and rethrown once the step is over.
	m_callbackErrors.run([&]() {
		if (m_levelLoading || m_editing)
			return;
		ObjectRecord* a = recordOf(contact->GetFixtureA());
		ObjectRecord* b = recordOf(contact->GetFixtureB());
		if (a == nullptr || b == nullptr)
			return;
		ContactDamage(contactTables()).begin(contact, *a, *b);
	});
}

void GameWorld::SayGoodbye(b2Joint* joint) { m_joints.forget(joint); }

ContactTables GameWorld::contactTables()
{
	return ContactTables{&m_game, &m_objectsTable, &m_blockTable, &m_deadBlocks, m_impactScale};
}

lua::LuaTable& GameWorld::deadBlocks() { return contactTables().deadBlockTable(); }

void GameWorld::bindDeadBlocks() { m_deadBlocks = m_game.getTable("deadBlocks"); }
