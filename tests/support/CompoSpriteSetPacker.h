#ifndef TESTS_SUPPORT_COMPOSPRITESETPACKER_H
#define TESTS_SUPPORT_COMPOSPRITESETPACKER_H

// Writes the "COMP" chunk bodies of composite sprite set files for the tests, with the resource
// packer's encoding (tools/ResourceFormat.h) and any version. Containers come from ResourcePacker.
#include <support/ResourcePacker.h>

#include <string>
#include <vector>

namespace fixture
{

/** One part of a composite: a sprite name and the position of the sprite's pivot. */
typedef tools::CompoPart CompoPart;

/** One composite: its name and parts. */
typedef tools::CompoRecord CompoRecord;

class CompoSpriteSetPacker
{
public:
	/** A "COMP" chunk body: the version, the composite count and the records. */
	static std::vector<unsigned char> compoBody(const std::vector<CompoRecord>& composites, int version = 1)
	{
		ResourceBytes b;
		return b.int16(version).raw(tools::body::compoSprites(composites)).bytes;
	}

	/** A whole file holding one "COMP" chunk. */
	static std::vector<unsigned char> file(const std::vector<CompoRecord>& composites)
	{
		return tools::ResourceContainer().chunk("COMP", tools::body::compoSprites(composites)).bytes();
	}
};

} // namespace fixture

#endif
