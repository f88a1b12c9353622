#ifndef LANG_LANG_GLOBALS_H
#define LANG_LANG_GLOBALS_H

#include <cstdint>

namespace lang
{

/**
 * The core library's module state, kept in lang::GlobalStorage slot 1: the scratch pool from
 * which lang::ByteTempBuffer carves its buffers upward, and the table of buffers handed out.
 */
class lang_Globals
{
public:
	enum
	{
		POOL_SIZE = 65536,
		MAX_BUFFERS = 32,
	};

	/** One handed-out buffer; a released one has null data and keeps its size. */
	struct Record
	{
		uint8_t* data;
		int size;
	};

	uint8_t* m_pool;
	int m_used;
	int m_poolSize;
	Record m_buffers[MAX_BUFFERS];
	int m_count;

	/** Allocates a pool of size bytes; a failed allocation throws lang::OutOfMemoryException. */
	explicit lang_Globals(int size);
	~lang_Globals();

	lang_Globals(const lang_Globals&) = delete;
	lang_Globals& operator=(const lang_Globals&) = delete;

	/** Replaces any state in slot 1 by a new one with a 64 KiB pool. */
	static void init();

	/** The state in slot 1, created on first use. */
	static lang_Globals* get();
};

} // lang

#endif
