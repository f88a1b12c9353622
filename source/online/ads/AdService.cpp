/*
 * Keeps the installed service's pointer; while it is null, current falls back to platformService.
 */
#include <online/ads/AdService.h>

namespace
{

AdService* s_service = nullptr;

} // namespace

AdService& AdService::current() { return s_service != nullptr ? *s_service : platformService(); }

void AdService::setCurrent(AdService* service) { s_service = service; }
