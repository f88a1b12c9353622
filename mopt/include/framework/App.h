#ifndef FRAMEWORK_APP_H
#define FRAMEWORK_APP_H

#include <io/PathName.h>
#include <lang/String.h>

namespace framework
{

/**
 * The application base class: one instance, registered in lang::GlobalStorage slot 3.
 * For now it offers the data-file paths and the deletion of the application object; the
 * frame, input and platform services come with the application framework.
 */
class App
{
public:
	App();
	virtual ~App();

	/** The application object, or null when none exists. */
	static App* get();

	/** Whether an application object exists. */
	static bool initialized();

	/**
	 * Deletes the application object, empties its slot, and only then clears both
	 * application-data roots, so the object's destructor still saves under the old root.
	 */
	static void deleteApp();

	/** The platform's read-only data root that data paths start from. */
	void setDefaultDataPath(const lang::String& path);
	const lang::String& getDefaultDataPath() const { return m_defaultDataPath; }

	/** The application's data folder relative to the default data path. */
	void setDataPath(const lang::String& folder);

	/** The full path of a data file: default data path, data folder and name, joined and normalised. */
	lang::String path(const lang::String& name) const;

private:
	lang::String m_defaultDataPath;
	io::PathName m_dataPath;

	App(const App&) = delete;
	App& operator=(const App&) = delete;
};

} // framework

#endif
