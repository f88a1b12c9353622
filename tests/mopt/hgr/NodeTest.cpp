/*
 * Exercises the scene tree of Node: flags, linking and unlinking, lifetime, cloning and the text
 * dump of a hierarchy. Linking puts a child at the front of its parent's list, so many tests link
 * in reverse of the order they expect. The helpers list children by name, forwards and backwards,
 * so that both directions of the sibling links are compared. A node that counts destructions shows
 * who keeps whom alive, and a bare Visual stands for a node that can't be cloned.
 */
#include <hgr/Node.h>
#include <hgr/Visual.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using hgr::Node;

namespace
{

lang::Ptr<Node> named(const char* name)
{
	lang::Ptr<Node> n = new Node;
	n->setName(name);
	return n;
}

std::vector<std::string> childNames(const Node* parent)
{
	std::vector<std::string> names;
	for (const Node* c = parent->firstChild(); c != nullptr; c = c->nextSibling())
		names.push_back(c->name().c_str());
	return names;
}

/** The child list read backwards through the previous-sibling links. */
std::vector<std::string> childNamesBackwards(const Node* parent)
{
	const Node* c = parent->firstChild();
	while (c != nullptr && c->nextSibling() != nullptr)
		c = c->nextSibling();
	std::vector<std::string> names;
	for (; c != nullptr; c = c->previousSibling())
		names.insert(names.begin(), c->name().c_str());
	return names;
}

/** Counts its own destructions. */
class CountedNode : public Node
{
public:
	// The counter is borrowed and must outlive the node, since the destructor writes to it.
	explicit CountedNode(int* deaths) : m_deaths(deaths) {}
	~CountedNode() override { ++*m_deaths; }

private:
	int* m_deaths;
};

// Fills in the pure overrides with empty bodies and leaves clone() as inherited, which the copy
// test depends on.
class TestVisual : public hgr::Visual
{
public:
	void render(gr::Context*, hgr::Camera*, int) override {}
	void getShaders(lang::Array<gr::Shader*>&) override {}
	void computeBound() override {}
};

// The line of dashes that hierarchyText() puts before the first node.
const std::string RULE = std::string(57, '-') + "\n";

} // namespace

// The flags word holds the enabled state in bit 0 and the class id in higher bits. Changing one
// must leave the other alone: visual gives 0x0080 + 1, particle system 0x0090 + 1, and disabling
// clears only the 1.
TEST(NodeTest, NewNodeAndFlags)
{
	lang::Ptr<Node> n = new Node;
	EXPECT_EQ(n->flags(), 0x0001);
	EXPECT_EQ(n->classId(), Node::NODE_DEFAULT);
	EXPECT_EQ(n->parent(), nullptr);
	EXPECT_EQ(n->name().length(), 0);
	const math::float3x4& t = n->transform();
	// A new node has the identity transform: ones on the diagonal, zeros elsewhere, including the
	// translation column.
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 4; ++c)
			EXPECT_EQ(t.m[r][c], r == c ? 1.f : 0.f);

	n->setClassId(Node::NODE_VISUAL);
	EXPECT_EQ(n->flags(), 0x0081);
	n->setClassId(Node::NODE_PARTICLESYSTEM);
	EXPECT_EQ(n->flags(), 0x0091);
	n->setEnabled(false);
	EXPECT_EQ(n->flags(), 0x0090);
	EXPECT_FALSE(n->enabled());
	n->setEnabled(true);
	EXPECT_EQ(n->flags(), 0x0091);
}

TEST(NodeTest, LinkingPutsTheNodeFirst)
{
	lang::Ptr<Node> p = named("P");
	lang::Ptr<Node> a = named("A"), b = named("B"), c = named("C");
	a->linkTo(p);
	b->linkTo(p);
	c->linkTo(p);
	EXPECT_EQ(childNames(p), (std::vector<std::string>{"C", "B", "A"}));
	// Linking again to the same parent moves the node to the front without duplicating it: C, B, A
	// becomes A, C, B.
	a->linkTo(p);
	EXPECT_EQ(childNames(p), (std::vector<std::string>{"A", "C", "B"}));
	// A wrong previous link would go unnoticed in a forward walk.
	EXPECT_EQ(childNamesBackwards(p), childNames(p));
	EXPECT_EQ(a->parent(), p.ptr());
	EXPECT_EQ(a->previousSibling(), nullptr);
}

TEST(NodeTest, UnlinkingTheMiddleChildJoinsItsNeighbours)
{
	lang::Ptr<Node> p = named("P");
	lang::Ptr<Node> a = named("A"), b = named("B"), c = named("C");
	a->linkTo(p);
	b->linkTo(p);
	c->linkTo(p);
	b->unlink();
	EXPECT_EQ(childNames(p), (std::vector<std::string>{"C", "A"}));
	EXPECT_EQ(childNamesBackwards(p), (std::vector<std::string>{"C", "A"}));
	EXPECT_EQ(b->parent(), nullptr);
	EXPECT_EQ(b->nextSibling(), nullptr);
	EXPECT_EQ(b->previousSibling(), nullptr);
	b->unlink(); // no parent: nothing happens
	// C is the first child, so this also has to move the parent's first-child link to A and clear
	// A's previous link.
	c->unlink();
	EXPECT_EQ(childNames(p), (std::vector<std::string>{"A"}));
	EXPECT_EQ(a->previousSibling(), nullptr);
}

TEST(NodeTest, TheTreeKeepsItsNodesAlive)
{
	// Declared before the smart pointers so that it is destroyed after them; nodes still held at
	// the end of the test count their deaths here.
	int deaths = 0;
	lang::Ptr<Node> p = named("P");
	// Held by a raw pointer only, so after linking, the parent is its sole owner.
	Node* loose = new CountedNode(&deaths);
	loose->linkTo(p);
	lang::Ptr<Node> held = new CountedNode(&deaths);
	held->linkTo(p);
	EXPECT_EQ(deaths, 0);
	// Destroying the parent releases both children. The loose one dies; the other survives through
	// its own pointer, with its parent and sibling links cleared so that none dangles.
	p = nullptr;
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(held->parent(), nullptr);
	EXPECT_EQ(held->nextSibling(), nullptr);

	// A node that only its parent holds dies when unlinked.
	lang::Ptr<Node> q = named("Q");
	(new CountedNode(&deaths))->linkTo(q);
	q->firstChild()->unlink();
	EXPECT_EQ(deaths, 2);
	EXPECT_EQ(q->firstChild(), nullptr);
}

TEST(NodeTest, LinkingIntoItsOwnSubtreeOrNowhereChangesNothing)
{
	lang::Ptr<Node> root = named("R");
	lang::Ptr<Node> child = named("C");
	lang::Ptr<Node> grandchild = named("G");
	child->linkTo(root);
	grandchild->linkTo(child);
	// Linking a node below its own descendant, or to itself, would make a cycle cut off from the
	// root. These calls and the null parent are ignored, and the null one does not unlink either.
	child->linkTo(grandchild);
	child->linkTo(child);
	child->linkTo(nullptr);
	EXPECT_EQ(child->parent(), root.ptr());
	EXPECT_EQ(grandchild->parent(), child.ptr());
}

TEST(NodeTest, CopyClonesTheChildrenInOrder)
{
	lang::Ptr<Node> p = named("P");
	p->setClassId(Node::NODE_VISUAL);
	p->setEnabled(false);
	// Linked in reverse, so the children end up as A, B, C.
	for (const char* name : {"C", "B", "A"})
	{
		lang::Ptr<Node> c = named(name);
		math::float3x4 t(2.f);
		// The x translation is the letter's character code, 65 for A, so each child has a
		// recognisable transform.
		t.setTranslation(math::float3(float(name[0]), 0, 0));
		c->setTransform(t);
		c->linkTo(p);
	}
	// Goes under A, the first child, to show that cloning descends more than one level. The
	// temporary pointer ends with this statement and the tree keeps the node.
	named("grandchild")->linkTo(p->firstChild());
	lang::Ptr<Node> sibling = named("S");

	lang::Ptr<Node> copy = p->clone();
	EXPECT_EQ(copy->flags(), p->flags());
	EXPECT_STREQ(copy->name().c_str(), "P");
	EXPECT_EQ(copy->parent(), nullptr);
	EXPECT_EQ(childNames(copy), (std::vector<std::string>{"A", "B", "C"}));
	EXPECT_EQ(childNamesBackwards(copy), (std::vector<std::string>{"A", "B", "C"}));
	const Node* source = p->firstChild();
	// Walks both child lists in step: each copy must be a different object with the copied parent
	// but the same transform.
	for (const Node* c = copy->firstChild(); c != nullptr; c = c->nextSibling(), source = source->nextSibling())
	{
		EXPECT_NE(c, source);
		EXPECT_EQ(c->parent(), copy.ptr());
		EXPECT_EQ(c->transform().m[0][3], source->transform().m[0][3]);
		EXPECT_EQ(c->transform().m[1][1], 2.f);
	}
	EXPECT_EQ(childNames(copy->firstChild()), (std::vector<std::string>{"grandchild"}));
}

TEST(NodeTest, VisualsWithoutCloneAreLeftOutOfCopies)
{
	lang::Ptr<TestVisual> v = new TestVisual;
	EXPECT_EQ(v->flags(), 0x0081);
	// Until something computes a bound, a visual reports an enormous one.
	EXPECT_EQ(v->boundMin(), math::float3(-1e10f, -1e10f, -1e10f));
	EXPECT_EQ(v->boundMax(), math::float3(1e10f, 1e10f, 1e10f));
	EXPECT_EQ(v->boundRadius(), 1e10f);
	EXPECT_EQ(v->clone(), nullptr);

	lang::Ptr<Node> p = named("P");
	named("N")->linkTo(p);
	// Linked last and therefore first in the list, so the clone must skip it and still go on to N.
	v->linkTo(p);
	lang::Ptr<Node> copy = p->clone();
	EXPECT_EQ(childNames(copy), (std::vector<std::string>{"N"}));
}

TEST(NodeTest, HierarchyIsIndentedByAncestors)
{
	lang::Ptr<Node> root = named("root");
	lang::Ptr<Node> a = named("a"), b = named("b"), a1 = named("a1"), a2 = named("a2"), deep = named("deep");
	// Siblings are linked in reverse because the dump follows list order: b before a here prints a
	// before b.
	b->linkTo(root);
	a->linkTo(root);
	a2->linkTo(a);
	a1->linkTo(a);
	deep->linkTo(a1);

	EXPECT_EQ(std::string(root->hierarchyText().c_str()),
		RULE + "root\n    a\n        a1\n            deep\n        a2\n    b\n");
	// From a node with one ancestor: indents count the ancestors above it, and its own
	// sibling b is not visited.
	EXPECT_EQ(std::string(a->hierarchyText().c_str()), RULE + "    a\n        a1\n            deep\n        a2\n");
	EXPECT_EQ(std::string(a1->hierarchyText().c_str()), RULE + "        a1\n            deep\n");
	// Four spaces for each ancestor: a1, a and root give 12, even though the dump starts at this
	// node.
	EXPECT_EQ(std::string(deep->hierarchyText().c_str()), RULE + "            deep\n");
	root->printHierarchy();
}

TEST(NodeTest, HierarchyHasNoDepthLimit)
{
	lang::Ptr<Node> root = named("n");
	Node* last = root;
	for (int i = 0; i < 100; ++i)
	{
		lang::Ptr<Node> n = named("n");
		n->linkTo(last);
		// A raw pointer is enough, as the parent keeps the node alive once n goes out of scope.
		last = n;
	}
	const std::string text = root->hierarchyText().c_str();
	// The deepest node has 100 ancestors at four spaces each.
	const std::string lastLine = std::string(400, ' ') + "n\n";
	// Stops here if the text is too short, since the subtraction below would wrap around.
	ASSERT_GE(text.size(), lastLine.size());
	EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
	// One line of dashes plus 101 nodes, the root and the 100 linked below it.
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 102);
}
