/*
 * Feeds names to guessFileFormat and checks the kind number it gives: the last three characters
 * decide, in either letter case and with no dot needed ("imagepng" is 6), but a bare ".bmp" gives
 * 0.
 */
#include <io/FileFormat.h>
#include <gtest/gtest.h>

TEST(FileFormatTest, LastThreeBytesChooseTheKind)
{
	const struct
	{
		const char* name;
		int kind;
	} cases[] = {
		{"", 0},
		{"bmp", 0},
		{".bmp", 0},
		{"a.bmp", 1},
		{"a.tga", 2},
		{"Photo.JPG", 3},
		{"photo.jpg", 3},
		{"PHOTO.Jpg", 3},
		{"a.dds", 4},
		{"a.psd", 5},
		{"imagepng", 6},
		{"a.pcx", 7},
		{"a.pnm", 8},
		{"a.gif", 9},
		{"scan.tif", 10},
		{"levels/theme.png.ntx", 11},
		{"a.pvr", 12},
		{"a.wav", 13},
		{"music.mp3", 14},
		{"music.MP3", 14},
		{"a.hgr", 15},
		{"music.mpeg", 0},
		{"picture.jpeg", 0},
		{"scan.tiff", 0},
		{"name.p\xC3\xA9", 0},
		{"a.txt", 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(io::guessFileFormat(c.name), c.kind) << c.name;
}
