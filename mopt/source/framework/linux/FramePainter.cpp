#include "FramePainter.h"
#include <framework/linux/ViewMapping.h>

namespace framework
{
namespace desktop
{

void FramePainter::setUp()
{
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
	glDisable(GL_DITHER);
	glEnable(GL_TEXTURE_2D);
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
	glClearColor(0, 0, 0, 1);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void FramePainter::paint(
	GLuint texture, int backingWidth, int backingHeight, int orientation, int width, int height, bool topRowFirst) const
{
	int pictureWidth = 0;
	int pictureHeight = 0;
	logicalSize(backingWidth, backingHeight, orientation, pictureWidth, pictureHeight);
	const ViewRect view = fitView(width, height, pictureWidth, pictureHeight);
	// The bars: only when the picture leaves some of the framebuffer uncovered.
	if (view.width != width || view.height != height)
	{
		glViewport(0, 0, width, height);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	// View rows count from the top, GL's from the bottom.
	glViewport(view.x, topRowFirst ? view.y : height - view.y - view.height, view.width, view.height);
	static const GLfloat QUAD[2][8] = {
		{-1, -1, 1, -1, -1, 1, 1, 1},
		{-1, 1, 1, 1, -1, -1, 1, -1},
	};
	// Texture corners for the picture's bottom left, bottom right, top left and top right: the
	// texture's t = 1 is the backbuffer's top row.
	static const GLfloat CORNERS[4][8] = {
		{0, 0, 1, 0, 0, 1, 1, 1},
		{0, 1, 0, 0, 1, 1, 1, 0},
		{1, 1, 0, 1, 1, 0, 0, 0},
		{1, 0, 1, 1, 0, 0, 0, 1},
	};
	glVertexPointer(2, GL_FLOAT, 0, QUAD[topRowFirst ? 1 : 0]);
	glTexCoordPointer(2, GL_FLOAT, 0, CORNERS[orientation >= 0 && orientation < 4 ? orientation : 0]);
	glBindTexture(GL_TEXTURE_2D, texture);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	glBindTexture(GL_TEXTURE_2D, 0);
}

} // desktop
} // framework
