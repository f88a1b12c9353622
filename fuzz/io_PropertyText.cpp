// Feeds arbitrary bytes to the property-text parser and looks up every key it found.
#include <io/PropertyParser.h>
#include <lang/Throwable.h>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	lang::String text;
	// The length is passed along because the fuzzer's bytes carry no terminating zero.
	text.assign(reinterpret_cast<const char*>(data), (unsigned)size);
	try
	{
		io::PropertyParser parser(text, "fuzz");
		for (int i = 0; i < parser.size(); ++i)
		{
			const lang::String key = parser.pair(i).key;
			parser.getString(key.c_str());
			// Each typed read has its own try, so a value that getBoolean refuses still reaches
			// getInt and getFloat, and the loop goes on to the next key.
			try
			{
				parser.getBoolean(key.c_str());
			}
			catch (const lang::Throwable&)
			{
			}
			try
			{
				parser.getInt(key.c_str());
			}
			catch (const lang::Throwable&)
			{
			}
			try
			{
				parser.getFloat(key.c_str());
			}
			catch (const lang::Throwable&)
			{
			}
		}
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
