// Feeds arbitrary bytes, as a resource file, to the sprite sheet and bitmap font readers and
// draws what they read through a context that only records the quads.
#include "../tests/mopt/game/SpriteTestGraphics.h"
#include <game/BitmapFont.h>
#include <game/SpriteSheet.h>
#include <lang/HashtableIterator.h>
#include <lang/Throwable.h>
#include <cstdint>
#include <stdio.h>
#include <string>
#include <unistd.h>

namespace
{

// Writes each input to a scratch file, since both readers are given a path, then loads it as a
// sprite sheet and as a font. Each has its own try block, so an input that the first rejects with
// a Throwable still reaches the second. The process id in the name keeps fuzzers running side by
// side off each other's file.
std::string scratchFile()
{
	const char* tmp = getenv("TMPDIR");
	return std::string(tmp != nullptr ? tmp : "/tmp") + "/mopt-fuzz-resource-" + std::to_string(getpid()) + ".res";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	static const std::string path = scratchFile();
	FILE* f = fopen(path.c_str(), "wb");
	if (f == nullptr)
		return 0;
	if (size > 0)
		fwrite(data, 1, size, f);
	fclose(f);

	fixture::SpriteTestContext context;
	// Inputs of odd size run with a texture width of 0.
	context.textureWidth = size % 2 == 0 ? 256 : 0;
	try
	{
		lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(&context, path.c_str());
		// The size also picks the anchor: 20 bytes give 20 % 6 = 2 and 20 % 5 = 0.
		for (lang::HashtableIterator<lang::String, lang::Ptr<game::Sprite>> it(sheet->getSprites()); it.valid();
			 it.next())
			it.value()->draw(
				&context, 10.f, 20.f, game::Anchor(static_cast<int>(size % 6), static_cast<int>(size % 5)));
	}
	catch (const lang::Throwable&)
	{
	}
	try
	{
		lang::Ptr<game::BitmapFont> font = new game::BitmapFont(&context, path.c_str());
		// Mixes UTF-8 sequences of one, two and four bytes. The literal is split because a 0 right
		// after \x80 would be read as part of that escape.
		const lang::String text("Az\xc3\xa9\xf0\x9f\x98\x80"
								"0");
		font->drawString(
			&context, text, 5.f, 5.f, game::Anchor(static_cast<int>(size % 5), static_cast<int>(size % 4)));
		font->getStringWidth(text, static_cast<int>(size % 7), static_cast<int>(size % 3));
		font->filter(text);
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
