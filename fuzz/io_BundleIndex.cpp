// Feeds arbitrary bytes to the bundle index reader, and the same bytes to the path name parser.
#include <io/FileBundle.h>
#include <io/PathName.h>
#include <lang/Throwable.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const std::string index = "/tmp/fuzz-bundle-index-" + std::to_string(getpid()) + ".idx";
	FILE* f = fopen(index.c_str(), "wb");
	if (f == nullptr)
		return 0;
	fwrite(data, 1, size, f);
	fclose(f);

	io::FileBundle bundle;
	try
	{
		bundle.parseIndex(index.c_str(), "base/folder");
	}
	catch (const lang::Throwable&)
	{
	}
	bundle.containsFile("base/folder/a.png");

	// The same bytes as one path, and as a folder and a name split at the first comma.
	const std::string text(reinterpret_cast<const char*>(data), size);
	try
	{
		io::PathName path{lang::String(text.c_str())};
		path.filename();
		path.parent().toString();
		const size_t comma = text.find(',');
		if (comma != std::string::npos)
			io::PathName(text.substr(0, comma).c_str(), text.substr(comma + 1).c_str()).basename();
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
