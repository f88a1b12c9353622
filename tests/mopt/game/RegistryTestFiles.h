#ifndef TESTS_MOPT_GAME_REGISTRYTESTFILES_H
#define TESTS_MOPT_GAME_REGISTRYTESTFILES_H

// Files and a context for the resource registry tests: sheets, composite sets, fonts and text
// sets packed by the test packers, small PCM WAV files, a count of open descriptors on a file,
// and a recording context that also keeps a 2D render state.
#include "ResourceTestFiles.h"
#include "SpriteTestGraphics.h"
#include <gr/RenderState2D.h>
#include <support/CompoSpriteSetPacker.h>
#include <support/ResourcePacker.h>
#include <support/TextGroupSetPacker.h>
#include <stdint.h>
#include <stdlib.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fixture
{

/** A recording context whose 2D render state can be read back. */
class RegistryTestContext : public SpriteTestContext
{
public:
	gr::RenderState2D state2D;
	gr::RenderState2D* getRenderState2D() override { return &state2D; }
};

/** Writes a sheet file at name (sub-folders are made) in the test's folder; answers the path. */
inline std::string writeSheet(
	const std::string& name, const std::string& image, const std::vector<SpriteRecord>& sprites)
{
	const std::string folder = resourceTestFolder();
	const size_t slash = name.rfind('/');
	if (slash != std::string::npos)
		mkdir((folder + "/" + name.substr(0, slash)).c_str(), 0755);
	return writeResourceFile(
		name, ResourcePacker().chunk("SPRT", ResourcePacker::spriteSheetBody(image, sprites)).container());
}

inline std::string writeCompoSet(const std::string& name, const std::vector<CompoRecord>& composites)
{
	return writeResourceFile(name, CompoSpriteSetPacker::file(composites));
}

inline std::string writeFont(const std::string& name, int leading, int tracking, const std::vector<GlyphRecord>& glyphs)
{
	return writeResourceFile(name,
		ResourcePacker().chunk("FONT", ResourcePacker::fontBody("font.png", leading, tracking, glyphs)).container());
}

inline std::string writeTextSet(
	const std::string& name, const Strings& codes, const Strings& ids, const std::vector<Strings>& texts)
{
	return writeResourceFile(name, TextGroupSetPacker::file(codes, ids, texts));
}

/** A mono 16-bit PCM WAV file of the sample values (little-endian, as RIFF wants). */
inline std::vector<unsigned char> wavFile(const std::vector<int>& samples, int rate = 22050)
{
	std::vector<unsigned char> b;
	auto le = [&b](uint32_t v, int bytes) {
		for (int i = 0; i < bytes; ++i)
			b.push_back(static_cast<unsigned char>(v >> (8 * i)));
	};
	auto text = [&b](const char* s) { b.insert(b.end(), s, s + 4); };
	const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
	text("RIFF");
	le(4 + 8 + 16 + 8 + dataBytes, 4);
	text("WAVE");
	text("fmt ");
	le(16, 4);
	le(1, 2); // PCM
	le(1, 2); // mono
	le(static_cast<uint32_t>(rate), 4);
	le(static_cast<uint32_t>(rate * 2), 4);
	le(2, 2); // block align
	le(16, 2); // bits per sample
	text("data");
	le(dataBytes, 4);
	for (int s : samples)
		le(static_cast<uint32_t>(s), 2);
	return b;
}

/** How many descriptors of this process are open on the file at path. */
inline int openCount(const std::string& path)
{
	char* real = realpath(path.c_str(), nullptr);
	const std::string target = real != nullptr ? real : path;
	free(real);
	int count = 0;
	for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
	{
		std::error_code error;
		const std::filesystem::path link = std::filesystem::read_symlink(fd.path(), error);
		count += !error && link.string() == target;
	}
	return count;
}

} // namespace fixture

#endif
