#include <script/GameLua.h>
#include <contacts/CollisionFilter.h>
#include <contacts/ContactDamage.h>
#include <contacts/ContactTables.h>

namespace
{

GameLua::RenderObjectData* recordOf(b2Fixture* fixture)
{
	return reinterpret_cast<GameLua::RenderObjectData*>(fixture->GetUserData().pointer);
}

} // namespace

bool GameLua::ShouldCollide(b2Fixture* a, b2Fixture* b) { return collisionAllowed(recordOf(a), recordOf(b)); }

void GameLua::BeginContact(b2Contact* contact)
{
	// Box2D calls this from its steps and from their time-of-impact sub-steps; a script error
	// here is kept and rethrown once the step is over.
	m_callbackErrors.run([&]() {
		if (m_levelLoading || m_editing)
			return;
		RenderObjectData* a = recordOf(contact->GetFixtureA());
		RenderObjectData* b = recordOf(contact->GetFixtureB());
		if (a == nullptr || b == nullptr)
			return;
		ContactDamage(contactTables()).begin(contact, *a, *b);
	});
}

void GameLua::SayGoodbye(b2Joint* joint)
{
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].joint == joint)
			m_joints.remove(i--);
	}
}

ContactTables GameLua::contactTables()
{
	return ContactTables{this, &m_objectsTable, &m_blockTable, &m_deadBlocks, m_impactScale};
}

lua::LuaTable& GameLua::deadBlocks() { return contactTables().deadBlockTable(); }
