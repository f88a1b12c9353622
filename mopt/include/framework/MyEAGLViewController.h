#ifndef FRAMEWORK_MYEAGLVIEWCONTROLLER_H
#define FRAMEWORK_MYEAGLVIEWCONTROLLER_H

#include <cstdint>
#include <vector>

namespace gr
{
class Context;
}

namespace framework
{

class MyEAGLView;

/** One platform touch: the finger's identity and its location in the view, in points. */
struct ViewTouch
{
	uint32_t id;
	float x;
	float y;
};

/**
 * The controller of the GL view: turns platform touches into framework::TouchEvent records in
 * screen pixels of the rendering context's orientation and hands them to the application. The
 * first touch that begins while no touch holds the role also acts as the mouse: it moves the
 * cursor and presses the key LBUTTON, and its end releases it.
 */
class MyEAGLViewController
{
public:
	/** contentScaleFactorSupported: positions are scaled by the view's content scale. */
	MyEAGLViewController(MyEAGLView* view, bool contentScaleFactorSupported);

	void setMoptContext(gr::Context* context) { m_grContext = context; }
	/** Frees the mouse role without releasing LBUTTON. */
	void resetTouches() { m_hasSingleTouch = false; }
	bool shouldAutorotate() const { return false; }

	void touchesBegan(const std::vector<ViewTouch>& touches);
	void touchesMoved(const std::vector<ViewTouch>& touches);
	void touchesEnded(const std::vector<ViewTouch>& touches);
	void touchesCancelled(const std::vector<ViewTouch>& touches) { touchesEnded(touches); }

	bool hasSingleTouch() const { return m_hasSingleTouch; }
	uint32_t singleTouch() const { return m_singleTouch; }

private:
	enum Phase
	{
		BEGAN,
		MOVED,
		ENDED
	};

	MyEAGLView* m_view;
	gr::Context* m_grContext;
	bool m_contentScaleFactorSupported;
	bool m_hasSingleTouch;
	uint32_t m_singleTouch;

	void handle(const std::vector<ViewTouch>& touches, Phase phase);
};

} // framework

#endif
