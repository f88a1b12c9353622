#include <tools/AtlasPacker.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <algorithm>

namespace tools
{

namespace
{

// Each picture takes a cell one pixel larger on every side: the ring of repeated edge pixels.
const int RING = 1;

int cellWidth(const Bitmap* b) { return b->width() + 2 * RING; }

int cellHeight(const Bitmap* b) { return b->height() + 2 * RING; }

/** Copies the picture to (x, y) and repeats its edge pixels into the ring around it. */
void placeWithRing(Bitmap& atlas, const Bitmap& picture, int x, int y)
{
	const int w = picture.width(), h = picture.height();
	if (w == 0 || h == 0)
		return;
	atlas.copyFrom(picture, x, y);
	for (int row = -RING; row < h + RING; ++row)
	{
		for (int col = -RING; col < w + RING; ++col)
		{
			if (row >= 0 && row < h && col >= 0 && col < w)
				continue;
			const int sx = std::min(std::max(col, 0), w - 1);
			const int sy = std::min(std::max(row, 0), h - 1);
			unsigned char* dst = atlas.pixel(x + col, y + row);
			const unsigned char* src = picture.pixel(sx, sy);
			std::copy(src, src + 4, dst);
		}
	}
}

} // namespace

bool AtlasPacker::tryPack(int width, int height, const std::vector<const Bitmap*>& pictures,
	const std::vector<size_t>& order, std::vector<AtlasPlace>& places) const
{
	// Shelves: rows filled left to right, the tallest pictures first.
	int shelfY = 0, shelfHeight = 0, x = 0;
	for (size_t i : order)
	{
		const int w = cellWidth(pictures[i]), h = cellHeight(pictures[i]);
		if (w > width)
			return false;
		if (x + w > width)
		{
			shelfY += shelfHeight;
			shelfHeight = 0;
			x = 0;
		}
		if (shelfY + h > height)
			return false;
		places[i].x = x + RING;
		places[i].y = shelfY + RING;
		x += w;
		shelfHeight = std::max(shelfHeight, h);
	}
	return true;
}

Bitmap AtlasPacker::pack(
	const std::vector<const Bitmap*>& pictures, std::vector<AtlasPlace>& places, const std::string& name)
{
	std::vector<size_t> order(pictures.size());
	for (size_t i = 0; i < order.size(); ++i)
		order[i] = i;
	std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
		if (cellHeight(pictures[a]) != cellHeight(pictures[b]))
			return cellHeight(pictures[a]) > cellHeight(pictures[b]);
		return cellWidth(pictures[a]) > cellWidth(pictures[b]);
	});

	places.assign(pictures.size(), AtlasPlace{0, 0});
	// Sizes by growing area: 16x16, 32x16, 32x32, 64x32 ... up to the largest side.
	for (int width = 16, height = 16; height <= MAX_SIDE;)
	{
		if (tryPack(width, height, pictures, order, places))
		{
			Bitmap atlas(width, height);
			for (size_t i = 0; i < pictures.size(); ++i)
				placeWithRing(atlas, *pictures[i], places[i].x, places[i].y);
			return atlas;
		}
		if (width == height)
			width *= 2;
		else
			height *= 2;
		if (width > MAX_SIDE)
			break;
	}
	lang::throwError(lang::Exception(lang::Format("The pictures of {0} do not fit into an atlas of {1} by {1} pixels",
		lang::String(name.c_str()), int(MAX_SIDE))));
}

} // tools
