#ifndef TOOLS_ARTDESCRIPTION_H
#define TOOLS_ARTDESCRIPTION_H

#include <tools/Bitmap.h>
#include <tools/Canvas.h>
#include <tools/Description.h>
#include <map>
#include <string>
#include <vector>

namespace tools
{

/** One picture of an art description, with the pivot words of its sprite line. */
struct ArtSprite
{
	std::string name;
	Bitmap picture;
	/** "center", "bottom", "top-left" or two numbers. */
	std::vector<std::string> pivot;
};

/** A line after templates were expanded, with where it was used from, for messages. */
struct ArtLine
{
	DescriptionLine line;
	std::string usedFrom;
};

/**
 * Pictures drawn from a text description in a small drawing language of our own. Lines:
 *
 *     color <name> <colour>              a named colour, written @name afterwards
 *     template <name> [$param ...]       lines up to "end" that "use" repeats with arguments
 *     end
 *     use <template> [argument ...]      the template's lines with $param (or ${param}) replaced
 *     sprite <name> <width> <height> [pivot center | pivot bottom | pivot top-left | pivot <x> <y>]
 *                                        starts a transparent picture; the lines below draw on it
 *     rect <x> <y> <w> <h> [radius <r>]  <paint>
 *     circle <cx> <cy> <r>               <paint>
 *     ellipse <cx> <cy> <rx> <ry>        <paint>
 *     poly <x> <y> <x> <y> <x> <y> ...   <paint>
 *     line <x1> <y1> <x2> <y2> <width>   <paint>          (round ends)
 *     star <cx> <cy> <points> <outer> <inner> [angle <degrees>] <paint>
 *     hills <base> <amplitude> <cycles> <phase> [...]  <paint>
 *                                        the area below a wavy line that tiles left to right
 *     grain <seed> <count> <width> <colour>         random streaks on what is drawn (wood)
 *     speckle <seed> <count> <rmin> <rmax> <colour> random dots on what is drawn (stone)
 *     cracks <seed> <count> <width> <colour>        random cracks from the edges inwards
 *     chips <seed> <count> <size>                   random notches cut from the edges
 *     noise <seed> <amount>                         random brightness of each pixel
 *
 * A paint is any of: "fill <colour>", "fill linear <x1> <y1> <colour> <x2> <y2> <colour>",
 * "fill radial <cx> <cy> <r> <colour> <colour>", "outline <colour> <width>" (inside the edge),
 * and "atop" (only on what is drawn) or "erase" (cuts the shape away). Colours are #rgb,
 * #rrggbb, #rrggbbaa or @name; a number may be an expression in braces, {($w - 4) / 2}.
 * Random commands give the same picture for the same seed. Mistakes fail with file and line.
 */
class ArtDescription
{
public:
	ArtDescription(const std::vector<DescriptionLine>& lines, const std::string& file);

	static ArtDescription read(const std::string& path);

	/** Draws every sprite, in the order of the description. */
	std::vector<ArtSprite> draw() const;

	/** The expanded lines (templates applied), for tests and messages. */
	const std::vector<ArtLine>& lines() const { return m_lines; }

private:
	struct Template
	{
		DescriptionLine line;
		std::vector<std::string> parameters;
		std::vector<DescriptionLine> body;
	};

	std::string m_file;
	std::vector<ArtLine> m_lines;
	std::map<std::string, Template> m_templates;
	std::map<std::string, Colour> m_colours;

	void expand(const DescriptionLine& line, const std::string& usedFrom, int depth);
};

/** The resource description of a sheet of the sprites, each picture in <name>.png beside it. */
std::string sheetDescription(
	const std::vector<ArtSprite>& sprites, const std::string& image, const std::string& madeFrom);

/** The lines of the art language with every drawing command and its arguments, for the tool's help. */
std::string artLanguageHelp();

/** Evaluates an arithmetic expression of numbers, + - * / and parentheses; false on a mistake. */
bool evaluateExpression(const std::string& text, double& value);

} // tools

#endif
