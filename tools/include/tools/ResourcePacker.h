#ifndef TOOLS_RESOURCEPACKER_H
#define TOOLS_RESOURCEPACKER_H

#include <tools/ResourceDescription.h>
#include <string>
#include <vector>

namespace tools
{

/**
 * Writes the resource file of a description: a "SPRT" chunk for the sheet, "FONT" for the font,
 * "COMP" for the composites and "TEXT" for the texts, in this order (the text walk reads to the
 * end of the file, so "TEXT" comes last). Sheet and font pictures are written next to the
 * resource file under their image names: packed into an atlas from the pictures of their lines,
 * or made from their "from" picture after every rectangle has been checked against it. The
 * pictures are read as ordinary PNG files and written with premultiplied alpha, the form in
 * which the engine blends pictures that have an alpha channel.
 */
class ResourcePacker
{
public:
	explicit ResourcePacker(const ResourceDescription& description);

	/** Writes the resource file and its pictures. */
	void write(const std::string& resourceFile);

	/** The files that the last write read (for build dependencies). */
	const std::vector<std::string>& inputs() const { return m_inputs; }

	/** The files that the last write wrote: its pictures, then the resource file. */
	const std::vector<std::string>& outputs() const { return m_outputs; }

private:
	const ResourceDescription& m_description;
	std::vector<std::string> m_inputs;
	std::vector<std::string> m_outputs;

	std::vector<PictureItem> placePictures(const PictureSection& section, const std::string& outputFolder);
};

} // tools

#endif
