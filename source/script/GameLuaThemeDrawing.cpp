// The game table's theme layer drawing: sky and background layers, ground and foreground
// layers, and one layer on its own. The tiling and placement are ThemeDrawing's.
#include <script/GameLua.h>
#include <numbers/DrawingNumbers.h>
#include <themes/Theme.h>
#include <themes/ThemeDrawing.h>

void GameLua::drawBackground()
{
	m_bgColor = DrawingNumbers::packedRgb(skyColor()[0], skyColor()[1], skyColor()[2]);
	ThemeDrawing(m_context, m_resources, camera())
		.drawBackground(m_theme->layers(), !isEditing() && isPhysicsEnabled());
}

void GameLua::drawForegroundNative()
{
	ThemeDrawing(m_context, m_resources, camera())
		.drawForeground(m_theme->layers(), groundColor(), !isEditing() && isPhysicsEnabled());
}

void GameLua::drawLayer(float index)
{
	if (ThemeDrawing(m_context, m_resources, camera()).drawLayer(m_theme->layers(), index))
		m_bgColor = DrawingNumbers::packedRgb(skyColor()[0], skyColor()[1], skyColor()[2]);
}
