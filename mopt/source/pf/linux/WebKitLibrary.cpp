#include <pf/linux/WebKitLibrary.h>

#include <lang/Debug.h>
#include <dlfcn.h>

namespace pf
{

namespace
{

const char* const LIBRARY = "libwebkit2gtk-4.1.so.0";

const WebKitLibrary* open()
{
	void* handle = ::dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
	if (handle == nullptr)
	{
		const char* error = ::dlerror();
		lang::Debug::printf("Page views show nothing: %s\n", error != nullptr ? error : LIBRARY);
		return nullptr;
	}
	// The handle stays open for the life of the process: GTK cannot be unloaded once started.
	static WebKitLibrary s_library;
	bool complete = true;
	// dlsym on the handle also finds the functions of the libraries that WebKitGTK needs.
#define PF_WEBKIT_RESOLVE(name)                                                                                        \
	s_library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                      \
	if (s_library.name == nullptr)                                                                                     \
	{                                                                                                                  \
		lang::Debug::printf("Page views show nothing: %s has no function %s\n", LIBRARY, #name);                       \
		complete = false;                                                                                              \
	}
	PF_WEBKIT_FUNCTIONS(PF_WEBKIT_RESOLVE)
#undef PF_WEBKIT_RESOLVE
	return complete ? &s_library : nullptr;
}

} // namespace

const WebKitLibrary* WebKitLibrary::load()
{
	static const WebKitLibrary* const s_library = open();
	return s_library;
}

} // pf
