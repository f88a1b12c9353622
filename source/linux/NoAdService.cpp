/*
 * Hands out one shared NoAdService, built on the first call.
 */
#include "NoAdService.h"

AdService& AdService::platformService()
{
	static NoAdService service;
	return service;
}
