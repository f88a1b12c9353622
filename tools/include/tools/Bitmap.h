#ifndef TOOLS_BITMAP_H
#define TOOLS_BITMAP_H

#include <stdint.h>
#include <string>
#include <vector>

namespace tools
{

/** An RGBA picture with 8 bits a channel, not premultiplied, rows top first. */
class Bitmap
{
public:
	Bitmap() : m_width(0), m_height(0) {}
	/** A transparent picture of the size. */
	Bitmap(int width, int height);

	int width() const { return m_width; }
	int height() const { return m_height; }

	/** The four bytes R, G, B, A of a pixel inside the picture. */
	unsigned char* pixel(int x, int y) { return &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4]; }
	const unsigned char* pixel(int x, int y) const { return &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4]; }

	/** The pixel packed as 0xAARRGGBB. */
	uint32_t argb(int x, int y) const;

	/**
	 * Multiplies each pixel's colour by its alpha: the form in which the engine blends pictures
	 * that have an alpha channel. Fully transparent pixels become 0.
	 */
	void premultiply();

	/** Copies every pixel of src to (x, y), replacing what is there; src must fit. */
	void copyFrom(const Bitmap& src, int x, int y);

	std::vector<unsigned char>& rgba() { return m_rgba; }
	const std::vector<unsigned char>& rgba() const { return m_rgba; }

private:
	int m_width;
	int m_height;
	std::vector<unsigned char> m_rgba;
};

/** A PNG file's bytes as an RGBA picture; lang::Exception naming the file when they are not a PNG. */
Bitmap decodePng(const std::string& bytes, const std::string& name);

/**
 * An RGBA picture as the bytes of a PNG file (always the same bytes for the same picture), its rows
 * unfiltered: the game decodes such a file fastest.
 */
std::string encodePng(const Bitmap& bitmap);

/** Reads a PNG file. */
Bitmap readPng(const std::string& path);

/** Writes a PNG file. */
void writePng(const std::string& path, const Bitmap& bitmap);

} // tools

#endif
