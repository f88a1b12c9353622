/*
 * Answers with the identifier that the platform layer's device class supplies.
 */
#include <script/uniqueid.h>
#include <pf/DeviceIDImpl.h>

lang::String getUniqueID() { return pf::DeviceIDImpl::uniqueIdentifier(); }
