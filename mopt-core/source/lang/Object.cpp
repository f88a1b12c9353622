/*
 * Defines Object's destructor out of line; its body does no work.
 */
#include <lang/Object.h>

namespace lang
{

Object::~Object() {}

} // lang
