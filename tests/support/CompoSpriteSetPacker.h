#ifndef TESTS_SUPPORT_COMPOSPRITESETPACKER_H
#define TESTS_SUPPORT_COMPOSPRITESETPACKER_H

// Writes the "COMP" chunk bodies of composite sprite set files for the tests. Containers come
// from ResourcePacker.
#include <support/ResourcePacker.h>

#include <string>
#include <vector>

namespace fixture
{

/** One part of a composite: a sprite name and the position of the sprite's pivot. */
struct CompoPart
{
	std::string sprite;
	int x, y;
};

/** One composite: its name and parts. */
struct CompoRecord
{
	std::string name;
	std::vector<CompoPart> parts;
};

class CompoSpriteSetPacker
{
public:
	/** A "COMP" chunk body: the version, the composite count and the records. */
	static std::vector<unsigned char> compoBody(const std::vector<CompoRecord>& composites, int version = 1)
	{
		ResourceBytes b;
		b.int16(version).int16(static_cast<int>(composites.size()));
		for (const CompoRecord& c : composites)
		{
			b.utf(c.name).int16(static_cast<int>(c.parts.size()));
			for (const CompoPart& p : c.parts)
				b.utf(p.sprite).int16(p.x).int16(p.y);
		}
		return b.bytes;
	}

	/** A whole file holding one "COMP" chunk. */
	static std::vector<unsigned char> file(const std::vector<CompoRecord>& composites)
	{
		return ResourcePacker().chunk("COMP", compoBody(composites)).container();
	}
};

} // namespace fixture

#endif
