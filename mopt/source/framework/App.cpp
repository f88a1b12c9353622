#include <framework/App.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <lang/GlobalStorage.h>

namespace framework
{

namespace
{

enum { APP_SLOT = 3 };

} // namespace

App::App() :
	m_dataPath(lang::String(""))
{
	lang::GlobalStorage::sm_instance[APP_SLOT] = this;
}

App::~App()
{
	if (lang::GlobalStorage::sm_instance[APP_SLOT] == this)
		lang::GlobalStorage::sm_instance[APP_SLOT] = nullptr;
}

App* App::get()
{
	return static_cast<App*>(lang::GlobalStorage::sm_instance[APP_SLOT]);
}

bool App::initialized()
{
	return lang::GlobalStorage::sm_instance[APP_SLOT] != nullptr;
}

void App::deleteApp()
{
	delete get();
	lang::GlobalStorage::sm_instance[APP_SLOT] = nullptr;
	io::AppDataInputStream::setRootPath("");
	io::AppDataOutputStream::setRootPath("");
}

void App::setDefaultDataPath(const lang::String& path)
{
	m_defaultDataPath = path;
}

void App::setDataPath(const lang::String& folder)
{
	m_dataPath = io::PathName(folder);
}

lang::String App::path(const lang::String& name) const
{
	const lang::String folder = io::PathName(m_defaultDataPath, m_dataPath.toString()).toString();
	const lang::String file = io::PathName(name).toString();
	return io::PathName(folder, file).toString();
}

} // framework
