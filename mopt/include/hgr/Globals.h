#ifndef HGR_GLOBALS_H
#define HGR_GLOBALS_H

#include <hgr/ResourceManager.h>
#include <lang/Ptr.h>

namespace hgr
{

/**
 * The scene support's process-wide state, kept in slot 0 of lang::GlobalStorage: the
 * default resource manager. The block exists from its first use until cleanup().
 */
class Globals
{
public:
	lang::Ptr<ResourceManager> defaultResourceManager;

	/** Replaces any existing block by a new one without manager. */
	static void init();

	/** Releases the manager and frees the block; slot 0 becomes null. */
	static void cleanup();

	/** The block, or null when none exists. */
	static Globals* instance();
};

} // hgr

#endif
