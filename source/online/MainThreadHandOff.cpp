/*
 * Runs a delivered call and ends a lang::Exception here, logged and shown; other exception types
 * pass through.
 */
#include <online/MainThreadHandOff.h>
#include <lang/Debug.h>
#include <lang/Exception.h>

void MainThreadHandOff::runReported(const std::function<void()>& call)
{
	try
	{
		call();
	}
	catch (const lang::Exception& e)
	{
		lang::Debug::printf("Exception from a service answer\n");
		e.showExceptionDialog();
	}
}
