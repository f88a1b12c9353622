#include <world/GameWorld.h>

void GameWorld::startCountdown(ObjectRecord& record, float seconds)
{
	if (!record.destroyTimerOn)
		++m_runningCountdowns;
	record.destroyTimerOn = true;
	record.destroyTimer = seconds;
}

void GameWorld::runCountdowns(float dt)
{
	// Few records ever count down: without one the frame takes no walk over the records for it.
	if (m_runningCountdowns == 0)
		return;
	// In registry order, after every record has finished its step: the countdowns write script
	// tables, and "deadBlocks" gets its keys in that order.
	const lang::Array<ObjectRecord*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
	{
		ObjectRecord* record = records[i];
		if (!record->destroyTimerOn)
			continue;
		record->destroyTimer -= dt;
		if (record->destroyTimer <= 0)
		{
			m_objectsTable.getTable("world").getTable(record->name).setNumber("strength", 0);
			deadBlocks().setTable(record->name, record->table);
			record->destroyTimerOn = false;
			--m_runningCountdowns;
		}
	}
}
