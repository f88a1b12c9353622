/*
 * Holds the GL function table, filled from the platform while glEnable is still null, and looks up
 * extensions.
 */
#include <gr/ogles/GLDispatch.h>
#include <string.h>

namespace gr
{

GLDispatch gGL = {};

void loadPlatformGL()
{
	if (gGL.glEnable == nullptr)
		gGL = platformGL();
}

bool hasGLExtension(const char* name)
{
	const char* all = reinterpret_cast<const char*>(gGL.glGetString(GL_EXTENSIONS));
	const size_t len = strlen(name);
	if (all == nullptr || len == 0)
		return false;
	// Only whole words count, since one extension's name may begin another's.
	for (const char* p = strstr(all, name); p != nullptr; p = strstr(p + 1, name))
	{
		const bool startsToken = p == all || p[-1] == ' ';
		const bool endsToken = p[len] == 0 || p[len] == ' ';
		if (startsToken && endsToken)
			return true;
	}
	return false;
}

} // gr
