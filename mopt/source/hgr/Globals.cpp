#include <hgr/Globals.h>
#include <lang/GlobalStorage.h>

namespace hgr
{

namespace
{
const int SLOT = 0;
}

Globals* Globals::instance() { return static_cast<Globals*>(lang::GlobalStorage::sm_instance[SLOT]); }

void Globals::init()
{
	cleanup();
	lang::GlobalStorage::sm_instance[SLOT] = new Globals;
}

void Globals::cleanup()
{
	Globals* block = instance();
	if (block == nullptr)
		return;
	// Slot first: a manager that dies here must not find a half-destroyed block.
	lang::GlobalStorage::sm_instance[SLOT] = nullptr;
	block->defaultResourceManager = nullptr;
	delete block;
}

} // hgr
