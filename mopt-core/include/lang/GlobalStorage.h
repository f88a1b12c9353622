#ifndef LANG_GLOBALSTORAGE_H
#define LANG_GLOBALSTORAGE_H

namespace lang
{

/**
 * Module-wide state of the program in four numbered pointer slots, all null at start.
 * Slot 0: scene support state; slot 1: the core library's lang_Globals (scratch pool);
 * slot 2: unused; slot 3: the application object. Each module reads and writes its own slot.
 */
class GlobalStorage
{
public:
	enum
	{
		SLOT_COUNT = 4
	};

	static void* sm_instance[SLOT_COUNT];
};

} // lang

#endif
