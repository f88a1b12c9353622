#ifndef GR_SURFACEFORMAT_H
#define GR_SURFACEFORMAT_H

#include <cstdint>

namespace gr
{

/**
 * Pixel layout of a surface, with table-driven queries and pixel conversion between layouts.
 * The format numbers are stored in texture files, so they never change.
 */
class SurfaceFormat
{
public:
	enum SurfaceFormatType : int
	{
		UNKNOWN = 0,
		R8G8B8 = 1,
		B8G8R8 = 2,
		A8R8G8B8 = 3,
		X8R8G8B8 = 4,
		X8B8G8R8 = 5,
		A8B8G8R8 = 6,
		R5G6B5 = 7,
		R5G5B5 = 8,
		R6G6B6 = 9,
		P4 = 10,
		P8 = 11,
		L8 = 12,
		A8L8 = 13,
		A1R5G5B5 = 14,
		X4R4G4B4 = 15,
		A4R4G4B4 = 16,
		A4B4G4R4 = 17,
		R4G4B4A4 = 18,
		A1B5G5R5 = 19,
		R5G5B5A1 = 20,
		R3G3B2 = 21,
		R3G2B3 = 22,
		A8 = 23,
		A8R3G3B2 = 24,
		A8R3G2B3 = 25,
		DXT1 = 26,
		DXT3 = 27,
		DXT5 = 28,
		RGB_PVRTC_GL_2BPP = 29,
		RGBA_PVRTC_GL_2BPP = 30,
		RGB_PVRTC_GL_4BPP = 31,
		RGBA_PVRTC_GL_4BPP = 32,
		ETC1_RGB_4BPP = 33,
		R16F = 34,
		G16R16F = 35,
		A16B16G16R16F = 36,
		R32F = 37,
		G32R32F = 38,
		A32B32G32R32F = 39,
		D32 = 40,
		D24 = 41,
		D16 = 42,
		D24S8 = 43,
		SURFACEFORMAT_COUNT = 44
	};

	SurfaceFormat() : m_type(UNKNOWN) {}
	SurfaceFormat(SurfaceFormatType type) : m_type(type) {}

	SurfaceFormatType type() const { return m_type; }

	/** Bits of one pixel (for block formats: the table value, 0 for DXT). */
	int bitsPerPixel() const;

	/** True when the format has an alpha channel (alpha mask, DXT or RGBA PVRTC). */
	bool hasAlpha() const;

	/** The format's name, e.g. "R5G6B5"; "UNKNOWN" for values outside the table. */
	const char* toString() const;

	/**
	 * Bytes of one surface of the given size. Computed in 64 bits; a result above the int range
	 * saturates to INT_MAX so that it can never wrap to a small size, and negative sizes count as 0.
	 * Block formats count whole blocks (a partial block at the edge takes a whole block).
	 */
	int getMemoryUsage(int width, int height) const;

	/**
	 * Converts one row of count pixels from srcFormat into this format. The palette arguments
	 * matter only for P4 and P8 sides; pass null and UNKNOWN otherwise.
	 */
	void copyPixels(void* dst, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
		const SurfaceFormat& srcFormat, const void* src, const SurfaceFormat& srcPaletteFormat, const void* srcPalette,
		int count) const;

	/**
	 * Converts a surface of height rows of width pixels from srcFormat into this format,
	 * decoding DXT1/3/5 and ETC1 sources. Pitches are byte distances between rows (for DXT
	 * sources between rows of 4x4 blocks).
	 */
	void copyPixels(void* dst, int dstPitch, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
		const SurfaceFormat& srcFormat, const void* src, int srcPitch, const SurfaceFormat& srcPaletteFormat,
		const void* srcPalette, int width, int height) const;

	bool operator==(const SurfaceFormat& o) const { return m_type == o.m_type; }
	bool operator!=(const SurfaceFormat& o) const { return m_type != o.m_type; }

private:
	SurfaceFormatType m_type;
};

/** One row of the format table: the format number, bits per pixel and the channel masks. */
struct SurfaceFormatDesc
{
	int format;
	int bits;
	uint32_t redMask;
	uint32_t greenMask;
	uint32_t blueMask;
	uint32_t alphaMask;
};

/** Channel layout of a floating-point format: channel width and the slot of R, G, B, A (-1 absent). */
struct SurfaceFormatHdrInfo
{
	int format;
	int channelBits;
	int channel[4];
};

/** Names of the formats, indexed by format number. */
extern const char* const FORMAT_NAMES[SurfaceFormat::SURFACEFORMAT_COUNT];

/** Bits and masks of the formats, indexed by format number. */
extern const SurfaceFormatDesc FORMATDESC[SurfaceFormat::SURFACEFORMAT_COUNT];

/** The six floating-point formats, R16F to A32B32G32R32F in order. */
extern const SurfaceFormatHdrInfo HDR_INFO[6];

/** ETC1 intensity modifiers, one row of four per table codeword. */
extern const int kModifierTable[8][4];

/** ETC1 3-bit signed delta values of differential mode. */
extern const int kLookup[8];

} // gr

#endif
