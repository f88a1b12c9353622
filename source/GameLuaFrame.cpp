#include "GameLua.h"

// Provisional frame entry: hands the time step to the scripts. The physics stepping and the
// per-object rules of the frame replace it.
void GameLua::update(float dt)
{
	call("update", dt, dt);

	// The frame's last step: the game's particles advance while the world runs.
	if (m_physicsEnabled)
		m_particleManager->update(dt, true, m_context);
}
