#include <game/BitmapFont.h>
#include <game/ResourceChunkReader.h>
#include <gr/Context.h>
#include <io/PathName.h>
#include <stdint.h>
#include <stdio.h>
#include <vector>

namespace game
{

namespace
{

/** Half of v rounded towards minus infinity. */
int halfDown(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

/** The string's UTF-16 code units (a character beyond the basic plane gives two). */
std::vector<uint16_t> codeUnits(const lang::String& text)
{
	std::vector<uint16_t> units;
	if (text.length() == 0)
		return units;
	units.resize(static_cast<size_t>(text.length()) + 1);
	const int n = text.getUTF16(units.data(), static_cast<int>(units.size()));
	units.resize(static_cast<size_t>(n));
	return units;
}

/**
 * Keeps the range (first, count) inside n units: a range reaching past the end is cut there.
 * A negative first or count is taken as 0, so no unit outside the string is ever touched.
 */
void clampRange(int n, int* first, int* count)
{
	if (*first < 0)
		*first = 0;
	if (*count < 0)
		*count = 0;
	const int m = n > *first ? n : *first;
	if (static_cast<long long>(*first) + *count > m)
		*count = m - *first;
}

} // namespace

BitmapFont::BitmapFont(gr::Context* context, const lang::String& fileName) :
	m_tracking(0), m_maxAscending(0), m_maxDescending(0), m_leading(0)
{
	ResourceChunkReader reader(fileName);
	io::DataInputStream& in = reader.in();

	if (reader.openContainer(ResourceChunkReader::LENGTH_UNSIGNED))
	{
		// A font file holds one font body; later "FONT" chunks are not read, so every glyph
		// stays a sprite of the one sheet the font holds.
		if (!reader.nextChunk(ResourceChunkReader::tag("FONT")))
		{
			// Chunks that are all of other kinds (a damaged tag among them) hold no font: say
			// so with the file's name instead of loading an empty font without a word.
			if (reader.heldOnlyOtherChunks())
				reader.throwMalformed();
			return;
		}
	}

	const lang::String folder = io::folderOfPath(fileName);
	const lang::String imageName = in.readUTF();
	m_sheet = new SpriteSheet(context->createImage(io::pathInFolder(folder, imageName)));
	m_leading = in.readShort();
	m_tracking = in.readShort();
	const int count = in.readShort();
	for (int i = 0; i < count; ++i)
	{
		const unsigned short code = static_cast<unsigned short>(in.readShort());
		const int x = in.readShort();
		const int y = in.readShort();
		const int width = in.readShort();
		const int height = in.readShort();
		const int baseline = in.readShort();
		if (baseline > m_maxAscending)
			m_maxAscending = baseline;
		if (height - baseline > m_maxDescending)
			m_maxDescending = height - baseline;
		char name[16];
		snprintf(name, sizeof(name), "%u", static_cast<unsigned>(code));
		// The pivot is the baseline point at the glyph's left edge.
		m_glyphs[code] = m_sheet->createSprite(name, x, y, width, height, 0, baseline);
	}
}

BitmapFont::~BitmapFont()
{
	// The sheet owns the glyph sprites; the table only points at them.
	m_sheet = nullptr;
	m_glyphs.destroy();
}

void BitmapFont::drawString(gr::Context* context, const lang::String& text, float x, float y, Anchor anchor) const
{
	drawString(context, text, 0, 2147483647, x, y, anchor);
}

void BitmapFont::drawString(
	gr::Context* context, const lang::String& text, int first, int count, float x, float y, Anchor anchor) const
{
	if (text.length() == 0)
		return;
	const std::vector<uint16_t> units = codeUnits(text);
	clampRange(static_cast<int>(units.size()), &first, &count);
	drawString(context, reinterpret_cast<const unsigned short*>(units.data()), first, count, x, y, anchor);
}

void BitmapFont::drawString(
	gr::Context* context, const unsigned short* units, int first, int count, float x, float y, Anchor anchor) const
{
	switch (anchor.vertical())
	{
	case Anchor::TOP: y += static_cast<float>(m_maxAscending); break;
	case Anchor::VCENTER: y += static_cast<float>(m_maxAscending - halfDown(m_maxAscending + m_maxDescending)); break;
	case Anchor::BOTTOM: y -= static_cast<float>(m_maxDescending); break;
	default: break; // y is the baseline
	}
	switch (anchor.horizontal())
	{
	case Anchor::HCENTER: x -= static_cast<float>(halfDown(getStringWidth(units, first, count))); break;
	case Anchor::RIGHT: x -= static_cast<float>(getStringWidth(units, first, count)); break;
	default: break;
	}
	const Anchor pen(Anchor::VPIVOT, Anchor::HPIVOT);
	for (int i = first; i < first + count; ++i)
	{
		const Sprite* glyph = m_glyphs.get(units[i]);
		if (glyph == nullptr)
			continue;
		glyph->draw(context, x, y, pen);
		x += static_cast<float>(glyph->getWidth() + m_tracking);
	}
}

int BitmapFont::getStringWidth(const unsigned short* units, int first, int count) const
{
	int width = 0;
	for (int i = first; i < first + count; ++i)
	{
		const Sprite* glyph = m_glyphs.get(units[i]);
		if (glyph != nullptr)
			width += glyph->getWidth();
	}
	// Missing glyphs add no width but still count for the tracking.
	return width + m_tracking * (count - 1);
}

lang::String BitmapFont::filter(const lang::String& text) const
{
	const std::vector<uint16_t> units = codeUnits(text);
	std::vector<uint16_t> kept;
	kept.reserve(units.size() + 1);
	for (uint16_t unit : units)
	{
		if (m_glyphs.get(unit) != nullptr)
			kept.push_back(unit);
	}
	kept.push_back(0);
	return lang::String::fromUTF16(kept.data());
}

int BitmapFont::getStringWidth(const lang::String& text, int first, int count) const
{
	if (text.length() == 0)
		return 0;
	const std::vector<uint16_t> units = codeUnits(text);
	clampRange(static_cast<int>(units.size()), &first, &count);
	return getStringWidth(reinterpret_cast<const unsigned short*>(units.data()), first, count);
}

} // game
