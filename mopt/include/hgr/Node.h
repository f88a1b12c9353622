#ifndef HGR_NODE_H
#define HGR_NODE_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <math/float3x4.h>

namespace hgr
{

/**
 * A scene tree node: local transform, name, enabled flag and class identifier.
 * A parent owns its first child and each child owns its next sibling; the parent and
 * previous-sibling links are plain back-links. Destroying a node detaches its children,
 * which live on only where somebody else holds them.
 */
class Node : public lang::Object
{
public:
	/** Class identifier, kept in flag bits 4 to 8 as the value itself. */
	enum NodeClassId : int
	{
		NODE_DEFAULT = 0x00,
		NODE_VISUAL = 0x80,
		NODE_PARTICLESYSTEM = 0x90
	};

	enum
	{
		FLAG_ENABLED = 0x0001,
		FLAG_CLASSID_MASK = 0x01F0
	};

	/** Identity transform, enabled, class NODE_DEFAULT, no links, empty name. */
	Node();

	/**
	 * Copies transform, flags and name, starts unlinked, then links clones of the other
	 * node's children in their order.
	 */
	Node(const Node& other);

	~Node() override;

	Node& operator=(const Node&) = delete;

	/** A copy made by the copy constructor; the caller takes the reference. */
	virtual Node* clone() const;

	/** Writes the subtree, indented four spaces per ancestor, to the debug log. */
	virtual void printHierarchy() const;

	/**
	 * The text printHierarchy writes: a rule of 57 hyphens, then one line per node of the
	 * subtree in pre-order. The indent has no fixed limit.
	 */
	lang::String hierarchyText() const;

	void setEnabled(bool enabled);
	void setClassId(NodeClassId id);

	/**
	 * Moves the node under parent as its first child. A null parent, or one that lies in
	 * this node's own subtree (which would make the tree a cycle), changes nothing.
	 */
	void linkTo(Node* parent);

	/** Detaches the node from its parent; nothing happens when it has none. */
	void unlink();

	bool enabled() const { return (m_flags & FLAG_ENABLED) != 0; }
	NodeClassId classId() const { return NodeClassId(m_flags & FLAG_CLASSID_MASK); }
	unsigned short flags() const { return m_flags; }

	const math::float3x4& transform() const { return m_transform; }
	void setTransform(const math::float3x4& transform) { m_transform = transform; }

	const lang::String& name() const { return m_name; }
	void setName(const lang::String& name) { m_name = name; }

	Node* parent() const { return m_parent; }
	Node* firstChild() const { return m_child; }
	Node* nextSibling() const { return m_next; }
	Node* previousSibling() const { return m_previous; }

	/** Number of ancestors up to the root. */
	int depth() const;

private:
	math::float3x4 m_transform;
	unsigned short m_flags;
	Node* m_parent;
	lang::Ptr<Node> m_child;
	lang::Ptr<Node> m_next;
	Node* m_previous;
	lang::String m_name;

	bool isInSubtree(const Node* node) const;
	Node* lastChild() const;
};

} // hgr

#endif
