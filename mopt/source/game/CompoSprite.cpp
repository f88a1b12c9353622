#include <game/CompoSprite.h>
#include <lang/Math.h>
#include <game/Sprite.h>

#include <climits>

namespace game
{

namespace
{

/** Half of v rounded towards minus infinity. */
int halfDown(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

/** f truncated towards zero; values beyond the int range are held at its ends, NaN gives 0. */
long long truncated(float f) { return lang::Math::truncateToInt(f); }

int clampedToInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

} // namespace

CompoSprite::CompoSprite() : m_width(0), m_height(0), m_pivotX(0), m_pivotY(0) {}

const CompoSprite::Entry* CompoSprite::getSpriteEntry(int index) const
{
	if (index < 0 || index >= m_entries.size())
		return nullptr;
	return &m_entries[index];
}

void CompoSprite::addSprite(int index, const lang::String& spriteName, float x, float y, Sprite* sprite)
{
	if (index < 0)
		index = 0;
	if (index > m_entries.size())
		index = m_entries.size();
	Entry entry;
	entry.spriteName = spriteName;
	entry.sprite = sprite;
	entry.x = x;
	entry.y = y;
	m_entries.add(index, entry);
	calculateBounds();
}

void CompoSprite::calculateBounds()
{
	// Wide arithmetic: positions are any floats, so the sums may leave the int range.
	bool any = false;
	long long minX = 0, minY = 0, maxX = 0, maxY = 0;
	for (const Entry& e : m_entries)
	{
		if (e.sprite == nullptr)
			continue;
		const long long left = truncated(e.x) - e.sprite->getPivotX();
		const long long top = truncated(e.y) - e.sprite->getPivotY();
		const long long right = left + e.sprite->getWidth();
		const long long bottom = top + e.sprite->getHeight();
		if (!any || left < minX)
			minX = left;
		if (!any || top < minY)
			minY = top;
		if (!any || right > maxX)
			maxX = right;
		if (!any || bottom > maxY)
			maxY = bottom;
		any = true;
	}
	m_width = clampedToInt(maxX - minX);
	m_height = clampedToInt(maxY - minY);
	m_pivotX = clampedToInt(-minX);
	m_pivotY = clampedToInt(-minY);
}

void CompoSprite::draw(gr::Context* context, float x, float y, Anchor anchor) const
{
	// Move (x, y) to the origin; the pivot anchors leave it there.
	switch (anchor.vertical())
	{
	case Anchor::TOP: y += static_cast<float>(m_pivotY); break;
	case Anchor::VCENTER: y += static_cast<float>(static_cast<long long>(m_pivotY) - halfDown(m_height)); break;
	case Anchor::BOTTOM: y += static_cast<float>(static_cast<long long>(m_pivotY) - m_height); break;
	default: break;
	}
	switch (anchor.horizontal())
	{
	case Anchor::LEFT: x += static_cast<float>(m_pivotX); break;
	case Anchor::HCENTER: x += static_cast<float>(static_cast<long long>(m_pivotX) - halfDown(m_width)); break;
	case Anchor::RIGHT: x += static_cast<float>(static_cast<long long>(m_pivotX) - m_width); break;
	default: break;
	}
	// Each part's pivot lands at its exact position from the origin.
	const Anchor atPivot(Anchor::VPIVOT, Anchor::HPIVOT);
	for (const Entry& e : m_entries)
		if (e.sprite != nullptr)
			e.sprite->draw(context, x + e.x, y + e.y, atPivot);
}

} // game
