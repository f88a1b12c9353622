/*
 * Turns a resource description into one binary container plus the PNG images it refers to. write()
 * sends the sheet and font sections through placePictures(), which either keeps a ready picture
 * with its given rectangles or packs single pictures into an atlas. The items that come back
 * become records, the records become chunks, and the container file is written after the images.
 * Paths read and written collect in m_inputs and m_outputs along the way.
 */
#include <tools/ResourcePacker.h>
#include <tools/AtlasPacker.h>
#include <tools/Bitmap.h>
#include <tools/Files.h>
#include <lang/Exception.h>
#include <lang/Throwable.h>

namespace tools
{

namespace
{

/** Runs f; an exception's message is reported at the line. */
template <class F>
auto atLine(const DescriptionLine& line, F f) -> decltype(f())
{
	try
	{
		// Also compiles when f returns void, as the lambdas that write the images do.
		return f();
	}
	catch (const lang::Throwable& e)
	{
		failAt(line, e.getMessage().format().c_str());
	}
}

// Needs the final width and height, so it runs after they are set. Halves round down: a 5 by 8
// picture gets 2, 4 for PIVOT_CENTER and 2, 8 for PIVOT_BOTTOM, one row below its last.
// PIVOT_GIVEN keeps the values already there.
void applyPivot(PictureItem& item)
{
	switch (item.pivot)
	{
	case PIVOT_CENTER: item.pivotX = item.width / 2, item.pivotY = item.height / 2; break;
	case PIVOT_BOTTOM: item.pivotX = item.width / 2, item.pivotY = item.height; break;
	case PIVOT_TOP_LEFT: item.pivotX = 0, item.pivotY = 0; break;
	case PIVOT_GIVEN: break;
	}
}

} // namespace

ResourcePacker::ResourcePacker(const ResourceDescription& description) : m_description(description) {}

std::vector<PictureItem> ResourcePacker::placePictures(const PictureSection& section, const std::string& outputFolder)
{
	// Work on a copy, so the description stays as it was and write() can run again.
	std::vector<PictureItem> items = section.items;
	const std::string imagePath = joinPath(outputFolder, section.image);
	if (!section.from.empty())
	{
		const std::string from = joinPath(m_description.folder(), section.from);
		m_inputs.push_back(from);
		Bitmap picture = atLine(section.line, [&] { return readPng(from); });
		for (const PictureItem& item : items)
		{
			// Touching the edge is allowed: in a picture 64 wide, x 56 with width 8 passes and x
			// 57 fails.
			if (item.x + item.width > picture.width() || item.y + item.height > picture.height())
				failAt(item.line,
					"the rectangle reaches outside " + section.from + " (" + std::to_string(picture.width()) + " by " +
						std::to_string(picture.height()) + " pixels)");
		}
		picture.premultiply();
		atLine(section.line, [&] {
			makeFolders(folderOf(imagePath));
			writePng(imagePath, picture);
		});
		m_outputs.push_back(imagePath);
		return items;
	}

	std::vector<Bitmap> pictures;
	pictures.reserve(items.size());
	for (const PictureItem& item : items)
	{
		const std::string png = joinPath(m_description.folder(), item.png);
		m_inputs.push_back(png);
		pictures.push_back(atLine(item.line, [&] { return readPng(png); }));
		// The records store sizes as signed 16-bit numbers, whose largest value is 32767.
		if (pictures.back().width() > 32767 || pictures.back().height() > 32767)
			failAt(item.line, "the picture is larger than 32767 pixels");
	}
	// Holds pointers into pictures, which must not grow from here on. places[i] belongs to
	// order[i], so one index serves items, pictures and places.
	std::vector<const Bitmap*> order;
	for (const Bitmap& b : pictures)
		order.push_back(&b);
	std::vector<AtlasPlace> places;
	AtlasPacker packer;
	Bitmap atlas = atLine(section.line, [&] { return packer.pack(order, places, section.image); });
	atlas.premultiply();
	for (size_t i = 0; i < items.size(); ++i)
	{
		items[i].x = places[i].x;
		items[i].y = places[i].y;
		items[i].width = pictures[i].width();
		items[i].height = pictures[i].height();
		applyPivot(items[i]);
	}
	atLine(section.line, [&] {
		makeFolders(folderOf(imagePath));
		writePng(imagePath, atlas);
	});
	m_outputs.push_back(imagePath);
	return items;
}

void ResourcePacker::write(const std::string& resourceFile)
{
	// Each run lists only its own files.
	m_inputs.clear();
	m_outputs.clear();
	const std::string outputFolder = folderOf(resourceFile);
	ResourceContainer container;

	if (const PictureSection* sheet = m_description.sheet())
	{
		std::vector<SpriteRecord> sprites;
		for (const PictureItem& i : placePictures(*sheet, outputFolder))
			sprites.push_back(SpriteRecord{i.name, i.x, i.y, i.width, i.height, i.pivotX, i.pivotY});
		container.chunk("SPRT", body::spriteSheet(sheet->image, sprites));
	}
	if (const PictureSection* font = m_description.font())
	{
		std::vector<GlyphRecord> glyphs;
		// A glyph record has no horizontal pivot; pivotY becomes its baseline.
		for (const PictureItem& i : placePictures(*font, outputFolder))
			glyphs.push_back(GlyphRecord{i.code, i.x, i.y, i.width, i.height, i.pivotY});
		container.chunk("FONT", body::font(font->image, font->leading, font->tracking, glyphs));
	}
	if (const CompositeSection* composites = m_description.composites())
		container.chunk("COMP", body::compoSprites(composites->composites));
	if (const TextSection* texts = m_description.texts())
		container.chunk("TEXT", body::textGroupSet(texts->locales, texts->ids, texts->textsByLocale));

	const Bytes bytes = container.bytes();
	writeFile(resourceFile, std::string(bytes.begin(), bytes.end()));
	m_outputs.push_back(resourceFile);
}

} // tools
