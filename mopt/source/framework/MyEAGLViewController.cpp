/*
 * Turns touches given in view points into the App's touch events, and lets one finger at a time
 * also act as the mouse with its left button. Without an App the touches are dropped.
 */
#include <framework/App.h>
#include <framework/MyEAGLView.h>
#include <framework/MyEAGLViewController.h>

namespace framework
{

MyEAGLViewController::MyEAGLViewController(MyEAGLView* view, bool contentScaleFactorSupported) :
	m_view(view),
	m_grContext(nullptr),
	m_contentScaleFactorSupported(contentScaleFactorSupported),
	m_hasSingleTouch(false),
	m_singleTouch(0)
{
}

void MyEAGLViewController::touchesBegan(const std::vector<ViewTouch>& touches) { handle(touches, BEGAN); }

void MyEAGLViewController::touchesMoved(const std::vector<ViewTouch>& touches) { handle(touches, MOVED); }

void MyEAGLViewController::touchesEnded(const std::vector<ViewTouch>& touches) { handle(touches, ENDED); }

void MyEAGLViewController::handle(const std::vector<ViewTouch>& touches, Phase phase)
{
	App* app = App::get();
	if (app == nullptr)
		return;
	const float scale = m_contentScaleFactorSupported && m_view != nullptr ? m_view->contentScaleFactor() : 1.0f;
	for (const ViewTouch& touch : touches)
	{
		// From points to backing pixels first, then through the context into its screen
		// coordinates: x = 100.5 at scale 2 becomes 201 before the transform.
		int x = int(touch.x * scale);
		int y = int(touch.y * scale);
		if (m_grContext != nullptr)
			m_grContext->transformPointToScreen(x, y);
		const TouchEvent record(touch.id, x, y);
		const bool isMouse = m_hasSingleTouch && m_singleTouch == touch.id;
		switch (phase)
		{
		case BEGAN:
			app->touchBegan(record);
			// The first finger down becomes the mouse. Further fingers send touch events but leave
			// the mouse alone.
			if (!m_hasSingleTouch)
			{
				m_hasSingleTouch = true;
				m_singleTouch = touch.id;
				app->mouseMove(x, y);
				if (!app->isKeyDown(App::KEY_LBUTTON))
				{
					app->keyDown(App::KEY_LBUTTON);
					app->setKeyDown(App::KEY_LBUTTON, true);
				}
			}
			break;
		case MOVED:
			app->touchMoved(record);
			if (isMouse)
			{
				app->mouseMove(x, y);
				// The button is pressed again here if its state was cleared while the finger
				// stayed down.
				if (!app->isKeyDown(App::KEY_LBUTTON))
				{
					app->keyDown(App::KEY_LBUTTON);
					app->setKeyDown(App::KEY_LBUTTON, true);
				}
			}
			break;
		case ENDED:
			app->touchEnded(record);
			if (isMouse)
			{
				// Another finger still on the screen does not take over the mouse: the next one to
				// go down does.
				m_hasSingleTouch = false;
				app->mouseMove(x, y);
				if (app->isKeyDown(App::KEY_LBUTTON))
				{
					app->keyUp(App::KEY_LBUTTON);
					app->setKeyDown(App::KEY_LBUTTON, false);
				}
			}
			break;
		}
	}
}

} // framework
