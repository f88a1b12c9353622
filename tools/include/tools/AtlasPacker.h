#ifndef TOOLS_ATLASPACKER_H
#define TOOLS_ATLASPACKER_H

#include <tools/Bitmap.h>
#include <string>
#include <vector>

namespace tools
{

/** Where a picture went in an atlas: the top-left corner of its own pixels. */
struct AtlasPlace
{
	int x, y;
};

/**
 * Packs pictures into one atlas picture whose sides are powers of two (the smallest area that
 * holds them all, at most 4096 a side). Every picture keeps a ring of one pixel around it that
 * repeats its edge pixels, so that filtering at a sprite's edge never reads a neighbour.
 * The same pictures in the same order always give the same atlas.
 */
class AtlasPacker
{
public:
	enum
	{
		MAX_SIDE = 4096
	};

	/** Packs the pictures; places[i] is where pictures[i] went. lang::Exception when they do not fit. */
	Bitmap pack(const std::vector<const Bitmap*>& pictures, std::vector<AtlasPlace>& places, const std::string& name);

private:
	bool tryPack(int width, int height, const std::vector<const Bitmap*>& pictures, const std::vector<size_t>& order,
		std::vector<AtlasPlace>& places) const;
};

} // tools

#endif
