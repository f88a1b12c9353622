/*
 * Sets up a node with practically unlimited bounds, which copies carry over; its own clone returns
 * null.
 */
#include <hgr/Visual.h>

namespace hgr
{

Visual::Visual() : m_boundMin(-1e10f, -1e10f, -1e10f), m_boundMax(1e10f, 1e10f, 1e10f), m_boundRadius(1e10f)
{
	setClassId(NODE_VISUAL);
}

Visual::Visual(const Visual& other) :
	Node(other), m_boundMin(other.m_boundMin), m_boundMax(other.m_boundMax), m_boundRadius(other.m_boundRadius)
{
}

Node* Visual::clone() const { return nullptr; }

} // hgr
