/*
 * Keeps one lang_Globals object, which owns a malloc'ed pool, in a fixed GlobalStorage slot; get
 * creates it through init when the slot is empty.
 */
#include <lang/lang_Globals.h>
#include <lang/GlobalStorage.h>
#include <lang/throwError.h>
#include <cstdlib>

namespace lang
{

static const int s_globalsSlot = 1;

// At least one byte is requested, because malloc(0) may return null and would pass for exhausted
// memory.
lang_Globals::lang_Globals(int size) :
	m_pool(static_cast<uint8_t*>(malloc(size > 0 ? size : 1))), m_used(0), m_poolSize(size), m_count(0)
{
	if (!m_pool)
		throw_OutOfMemoryException();
	for (Record& r : m_buffers)
		r = Record{nullptr, 0};
}

lang_Globals::~lang_Globals() { free(m_pool); }

void lang_Globals::init()
{
	delete static_cast<lang_Globals*>(GlobalStorage::sm_instance[s_globalsSlot]);
	// Cleared first, so that a throwing constructor leaves no pointer to the deleted object.
	GlobalStorage::sm_instance[s_globalsSlot] = nullptr;
	GlobalStorage::sm_instance[s_globalsSlot] = new lang_Globals(POOL_SIZE);
}

lang_Globals* lang_Globals::get()
{
	if (!GlobalStorage::sm_instance[s_globalsSlot])
		init();
	return static_cast<lang_Globals*>(GlobalStorage::sm_instance[s_globalsSlot]);
}

} // lang
