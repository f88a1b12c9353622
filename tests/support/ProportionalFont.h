#ifndef TESTS_SUPPORT_PROPORTIONALFONT_H
#define TESTS_SUPPORT_PROPORTIONALFONT_H

#include <support/ResourcePacker.h>
#include <string>
#include <vector>

namespace fixture
{

/**
 * Writes the bitmap font file "font.font" into folder and answers its path: the letters a to z
 * 2 to 10 pixels wide, a space of 3 and a hyphen of 4, tracking 1 (the image "font.png" is
 * named, not written). Any other character has no glyph.
 */
inline std::string writeProportionalFont(const std::string& folder)
{
	std::vector<GlyphRecord> glyphs;
	for (int i = 0; i < 26; ++i)
		glyphs.push_back({unsigned('a' + i), 0, 0, 2 + (i * 5) % 9, 7, 7});
	glyphs.push_back({unsigned(' '), 0, 0, 3, 7, 7});
	glyphs.push_back({unsigned('-'), 0, 0, 4, 7, 7});
	const std::string path = folder + "/font.font";
	ResourcePacker::writeFile(
		path, ResourcePacker().chunk("FONT", ResourcePacker::fontBody("font.png", 9, 1, glyphs)).container());
	return path;
}

} // fixture

#endif
