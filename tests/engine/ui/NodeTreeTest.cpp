/*
 * Covers the ownership and structure of the node tree: sibling order, deferred destruction,
 * refused cycles, cloning, and flags inherited from ancestors. Parents own their children, so the
 * raw pointers held by the tests are mere observers, and NodeRef is the handle that notices when a
 * node is destroyed. Destruction has two steps: Destroy detaches the node at once, and
 * Node::CollectDestroyed frees the memory later.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace {

using engine::ui::Canvas;
using engine::ui::Image;
using engine::ui::Node;
using engine::ui::NodeRef;

// Reads the names in child order, which lets a whole ordering be compared in one expectation.
std::vector<std::string> ChildNames(const Node& n) {
    std::vector<std::string> names;
    for (const auto& c : n.Children()) {
        names.push_back(c->name);
    }
    return names;
}

TEST(NodeTree, SiblingIndexMovesANodeAndIsClamped) {
    Node root("Root");
    Node* a = root.CreateChild<Node>("A");
    root.CreateChild<Node>("B");
    Node* c = root.CreateChild<Node>("C");
    c->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"C", "A", "B"}));
    // 99 is clamped to the last index, 2 of three children, and -5 further down to 0.
    a->SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(a->SiblingIndex(), 2);
    a->SetSiblingIndex(-5);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "C", "B"}));
}

// Counts its own destruction, to see when memory is really freed.
struct Counted : Node {
    // The counter is written to from the destructor, so it has to outlive the node; the test
    // declares it before the root for that reason.
    explicit Counted(int* deaths) : Node("Counted"), _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }
    int* _deaths;
};

TEST(NodeTree, DestroyDetachesAndNullsReferencesAtOnceAndFreesLater) {
    int deaths = 0;
    Node root("Root");
    Node* parent = root.CreateChild<Node>("Parent");
    Node* child = parent->CreateChild<Counted>(&deaths);
    // Both references are taken before the parent is destroyed. Destroying only the parent must
    // null the reference to its child as well.
    NodeRef parentRef = parent->Ref();
    NodeRef childRef = child->Ref();
    parent->Destroy();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.Find("Counted"), nullptr);
    EXPECT_EQ(deaths, 0) << "a handler on the stack may still be running in it";
    // Frees what was destroyed earlier, subtrees included: the count rises although Destroy was
    // called on the parent and not on the counted child.
    Node::CollectDestroyed();
    EXPECT_EQ(deaths, 1);
}

TEST(NodeTree, ARootCannotBeDestroyedByItselfAndACycleIsRefused) {
    engine::LogCapture log;
    Node root("Root");
    // The root lives on the stack and no parent owns it, so the call may only log a warning and
    // leave the node alone.
    root.Destroy();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Node::Destroy > 'Root' has no parent; its owner frees it."));

    auto top = std::make_unique<Node>("Top");
    Node* inner = top->CreateChild<Node>("Inner");
    NodeRef innerRef = inner->Ref();
    // The move gives up ownership even though the call is refused. The subtree is destroyed and
    // not handed back, which is why innerRef is empty afterwards and inner must not be used again.
    EXPECT_EQ(inner->AddChild(std::move(top)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Node::AddChild > 'Top' cannot become a child of its own child."));
    EXPECT_FALSE(innerRef);
    Node::CollectDestroyed();
}

TEST(NodeTree, ACloneIsADeepIndependentCopyWithoutAParent) {
    Canvas canvas;
    Image* card = canvas.CreateChild<Image>("Card", engine::Color::FromHex(0x112233FF));
    card->cornerRadius = 9;
    card->SetFixed({0, 0}, {5, 6}, {70, 80});
    int drops = 0;
    // Captures the counter by reference, so the handler copied into the clone increments the same
    // one.
    card->onDrop = [&](const engine::ui::PointerEvent&) { ++drops; };
    // An inactive child must be cloned too, with its flag intact.
    card->CreateChild<Image>("Icon")->active = false;

    std::unique_ptr<Node> copy = card->Clone();
    // Clone returns a Node pointer, and this cast succeeds only if the copy kept the concrete
    // Image type. The cast pointer does not own anything; it stays valid when copy is moved, since
    // the node itself stays where it is.
    auto* copiedCard = dynamic_cast<Image*>(copy.get());
    ASSERT_NE(copiedCard, nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copiedCard->color, card->color);
    EXPECT_FLOAT_EQ(copiedCard->cornerRadius, 9);
    EXPECT_EQ(copy->sizeDelta, card->sizeDelta);
    ASSERT_NE(copy->Find("Icon"), nullptr);
    EXPECT_NE(copy->Find("Icon"), card->Find("Icon"));
    EXPECT_FALSE(copy->Find("Icon")->active);
    copy->onDrop({});
    EXPECT_EQ(drops, 1) << "handlers are copied";

    // Changing the copy and then looking at the original shows that neither the colour nor the
    // child is shared.
    copiedCard->color = engine::Color::White();
    copy->Find("Icon")->name = "Renamed";
    EXPECT_EQ(card->color, engine::Color::FromHex(0x112233FF));
    EXPECT_NE(card->Find("Icon"), nullptr);
    Node* placed = canvas.AddChild(std::move(copy));
    EXPECT_EQ(placed->GetCanvas(), &canvas);
    // AddChild appends, so the copy lands at index 1, behind the original card at 0.
    EXPECT_EQ(placed->SiblingIndex(), 1);
}

TEST(NodeTree, ActiveAndInteractableFollowEveryAncestor) {
    Node root("Root");
    Node* middle = root.CreateChild<Node>("Middle");
    Node* leaf = middle->CreateChild<Node>("Leaf");
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    middle->active = false;
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    // Only the query walks up the ancestors; the leaf's own flag is not overwritten, so
    // reactivating the middle node restores it.
    EXPECT_TRUE(leaf->active);
    middle->active = true;
    root.interactable = false;
    EXPECT_FALSE(leaf->InteractableInHierarchy());
    EXPECT_EQ(leaf->GetCanvas(), nullptr);
}

}  // namespace
