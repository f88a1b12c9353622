/*
 * Supplies the platform's advertising service as one shared object, constructed on first use.
 */
#include <online/ads/linux/NoAdService.h>

AdService& AdService::platformService()
{
	static NoAdService service;
	return service;
}
