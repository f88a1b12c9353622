/*
 * Defines the shared slot table, in which every pointer starts null.
 */
#include <lang/GlobalStorage.h>

namespace lang
{

void* GlobalStorage::sm_instance[GlobalStorage::SLOT_COUNT] = {nullptr, nullptr, nullptr, nullptr};

} // lang
