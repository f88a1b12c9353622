#include <hgr/Node.h>
#include <lang/Debug.h>
#include <string>

namespace hgr
{

Node::Node() : m_transform(1.f), m_flags(FLAG_ENABLED | NODE_DEFAULT), m_parent(nullptr), m_previous(nullptr) {}

Node::Node(const Node& other) :
	lang::Object(),
	m_transform(other.m_transform),
	m_flags(other.m_flags),
	m_parent(nullptr),
	m_previous(nullptr),
	m_name(other.m_name)
{
	// Each clone goes to the front, so walking the source's children backwards keeps their order.
	for (const Node* child = other.lastChild(); child != nullptr; child = child->m_previous)
	{
		// A child that cannot be copied (a visual without its own clone) is left out.
		Node* copy = child->clone();
		if (copy != nullptr)
			copy->linkTo(this);
	}
}

Node::~Node()
{
	// A linked node is held by its tree, so a node being destroyed has no parent; the children
	// are detached one by one and die here unless somebody else holds them.
	while (m_child)
		m_child->unlink();
}

Node* Node::clone() const { return new Node(*this); }

void Node::setEnabled(bool enabled)
{
	if (enabled)
		m_flags = static_cast<unsigned short>(m_flags | FLAG_ENABLED);
	else
		m_flags = static_cast<unsigned short>(m_flags & ~FLAG_ENABLED);
}

void Node::setClassId(NodeClassId id)
{
	m_flags = static_cast<unsigned short>((m_flags & ~FLAG_CLASSID_MASK) | (id & FLAG_CLASSID_MASK));
}

bool Node::isInSubtree(const Node* node) const
{
	for (; node != nullptr; node = node->m_parent)
		if (node == this)
			return true;
	return false;
}

Node* Node::lastChild() const
{
	Node* child = m_child;
	while (child != nullptr && child->m_next)
		child = child->m_next;
	return child;
}

void Node::linkTo(Node* parent)
{
	if (parent == nullptr || isInSubtree(parent))
		return;
	lang::Ptr<Node> self(this);
	unlink();
	m_next = parent->m_child;
	if (m_next)
		m_next->m_previous = this;
	m_parent = parent;
	parent->m_child = this;
}

void Node::unlink()
{
	if (m_parent == nullptr)
		return;
	lang::Ptr<Node> self(this);
	if (m_parent->m_child == this)
	{
		m_parent->m_child = m_next;
		if (m_next)
			m_next->m_previous = nullptr;
	}
	else
	{
		m_previous->m_next = m_next;
		if (m_next)
			m_next->m_previous = m_previous;
	}
	m_parent = nullptr;
	m_next = nullptr;
	m_previous = nullptr;
}

int Node::depth() const
{
	int n = 0;
	for (const Node* p = m_parent; p != nullptr; p = p->m_parent)
		++n;
	return n;
}

lang::String Node::hierarchyText() const
{
	std::string text(57, '-');
	text += '\n';
	const Node* node = this;
	while (node != nullptr)
	{
		text.append(4 * static_cast<size_t>(node->depth()), ' ');
		text.append(node->m_name.c_str(), static_cast<size_t>(node->m_name.length()));
		text += '\n';

		// Pre-order: first child, else the next sibling of the nearest node up to the start
		// that has one; the start node's own siblings are not part of its subtree.
		const Node* next = node->m_child;
		if (next == nullptr)
		{
			const Node* up = node;
			while (up != this && !up->m_next)
				up = up->m_parent;
			if (up != this)
				next = up->m_next;
		}
		node = next;
	}
	lang::String result;
	result.assign(text.data(), static_cast<unsigned>(text.size()));
	return result;
}

void Node::printHierarchy() const { lang::Debug::printf("%s", hierarchyText().c_str()); }

} // hgr
