/*
 * Describes a rectangle by its four edges, so size is derived on request and moving one edge
 * resizes it.
 */
#ifndef GR_RECT_H
#define GR_RECT_H

namespace gr
{

/** Integer rectangle (left, top, right, bottom); right and bottom are exclusive edges. */
class Rect
{
public:
	int left;
	int top;
	int right;
	int bottom;

	Rect() : left(0), top(0), right(0), bottom(0) {}
	Rect(int width, int height) : left(0), top(0), right(width), bottom(height) {}
	// Takes edges, not a size: Rect(10, 20, 30, 50) is 20 wide and 30 high.
	Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

	void setLeft(int v) { left = v; }
	void setTop(int v) { top = v; }
	void setRight(int v) { right = v; }
	void setBottom(int v) { bottom = v; }

	// Edges are not ordered or checked, so right < left gives a negative width.
	int width() const { return right - left; }
	int height() const { return bottom - top; }

	bool operator==(const Rect& o) const
	{
		return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
	}
	bool operator!=(const Rect& o) const { return !(*this == o); }
};

} // gr

#endif
