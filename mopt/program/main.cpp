#include <framework/StartUp.h>
#include <framework/linux/Desktop.h>

int main(int argc, char** argv)
{
	return framework::desktop::runProgram(argc, argv, &framework::configure, &framework::init);
}
