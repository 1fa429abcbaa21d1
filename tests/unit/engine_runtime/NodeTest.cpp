// Node tree: draw order, transforms and conversions, visibility, colour cascade, life cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "RuntimeFixture.h"
#include "nodes/LayerColor.h"
#include "nodes/Node.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {

// A quad whose red channel names the node that drew it.
LayerColor* marker(uint8_t id) {
  // The id survives to the recorded quad only because alpha is 255: vertex colours are
  // premultiplied, so a translucent marker would come back with a smaller red.
  return LayerColor::create(Color4B(id, 0, 0, 255), 10, 10);
}

// Reads the red of the bottom-left vertex, which is enough because a marker has one colour on all
// four corners. The entries cover the last frame only, since the renderer clears them when a frame
// begins.
std::vector<int> drawnIds(const runtime_test::RecordingRenderer& r) {
  std::vector<int> ids;
  for (const auto& e : r.entries) ids.push_back(e.quad.bl.color.r);
  return ids;
}

// Compares with a tolerance, since scaling and rotating floats leaves small rounding errors that
// an exact comparison would reject.
void expectNear(const Point& actual, const Point& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

using NodeTest = RuntimeTest;

TEST_F(NodeTest, DrawsByZOrderThenArrivalWithTheParentBetweenNegativeAndOtherChildren) {
  Scene* scene = runScene();
  scene->addChild(marker(1), 0);
  scene->addChild(marker(2), -1);
  scene->addChild(marker(3), 1);
  scene->addChild(marker(4), 0);
  scene->addChild(marker(5), -1);
  LayerColor* parent = marker(6);
  parent->addChild(marker(7), 1);
  parent->addChild(marker(8), -1);
  scene->addChild(parent, 2);
  frame();
  // Markers 2 and 5 share z -1 and keep the order they were added in, then 1 and 4 at z 0, then 3
  // at z 1. Marker 6 comes last with z 2, and its own children wrap around it: 8 at -1 before it,
  // 7 at 1 after it.
  EXPECT_EQ(drawnIds(*renderer_), (std::vector<int>{2, 5, 1, 4, 3, 8, 6, 7}));

  // A reordered child goes after the siblings that already have its new z.
  scene->reorderChild(scene->getChildren()[0], 0);  // marker 2 moves to z 0, after 1 and 4
  frame();
  EXPECT_EQ(drawnIds(*renderer_), (std::vector<int>{5, 1, 4, 2, 3, 8, 6, 7}));
  // The child list is itself in z order, so its front is now marker 5, the one child left at -1.
  // Markers 7 and 8 belong to marker 6 and do not count here.
  ASSERT_EQ(scene->getChildrenCount(), 6u);
  EXPECT_EQ(scene->getChildren().front()->getZOrder(), -1);
}

TEST_F(NodeTest, InvisibleNodesAreSkippedWithTheirChildrenButTransparentOnesAreVisited) {
  Scene* scene = runScene();
  LayerColor* hidden = marker(1);
  hidden->addChild(marker(2));
  hidden->setVisible(false);
  LayerColor* clear = marker(3);
  // Opacity 0 is not the same as invisible: the node still sends a quad, with alpha 0, and its
  // children are still drawn.
  clear->setOpacity(0);
  clear->addChild(marker(4));
  scene->addChild(hidden);
  scene->addChild(clear);
  frame();
  EXPECT_EQ(drawnIds(*renderer_).size(), 2u);
  ASSERT_EQ(renderer_->entries.size(), 2u);
  EXPECT_EQ(renderer_->entries[0].quad.bl.color.a, 0);
  // Red 4 shows that the child kept its own opacity. Had the parent's 0 been passed down,
  // premultiplying would have turned this red into 0.
  EXPECT_EQ(renderer_->entries[1].quad.bl.color.r, 4);
}

// One row of the transform table. The local and world points are the same spot in two spaces, so
// each row checks the conversion in both directions.
struct TransformCase {
  const char* name;
  Point position, anchor;
  Size size;
  float scaleX, scaleY, rotation;
  bool ignoreAnchor;
  Point local, world;
};

TEST_F(NodeTest, NodeToWorldFollowsPositionAnchorScaleAndClockwiseRotation) {
  // The anchor is the point of the node that lands on its position. With size 20x10 and a centre
  // anchor, the corner lies at (100 - 10, 50 - 5) = (90, 45), and at scale 2 at (100 - 20, 50 -
  // 10) = (80, 40). In the turned case, local (20, 5) is 10 to the right of the anchor, so a
  // clockwise quarter turn puts it 10 below: (100, 40).
  const TransformCase cases[] = {
      {"plain", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, false, {0, 0}, {100, 50}},
      {"centre anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
      {"anchor is the position", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {10, 5}, {100, 50}},
      {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 2, 0, false, {0, 0}, {80, 40}},
      {"scale x only", {0, 0}, {0, 0}, {20, 10}, 3, 1, 0, false, {1, 1}, {3, 1}},
      {"clockwise quarter turn: +x goes down", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
      {"clockwise quarter turn: +y goes right", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {0, 1}, {1, 0}},
      {"turned about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 90, false, {20, 5}, {100, 40}},
      {"ignored anchor places the corner", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, true, {0, 0}, {100, 50}},
  };
  Scene* scene = runScene();
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    scene->addChild(node);
    expectNear(node->convertToWorldSpace(c.local), c.world);
    // The way back needs the inverse transform, so a mistake in either direction shows up as a
    // mismatch with the same row.
    expectNear(node->convertToNodeSpace(c.world), c.local);
  }
}

TEST_F(NodeTest, ConversionsComposeThroughParentsAndTrackChanges) {
  Scene* scene = runScene();
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize(Size(10, 10));
  child->setAnchorPoint(Point(0.5f, 0.5f));
  child->setPosition(10, 10);
  parent->addChild(child);
  scene->addChild(parent);

  // The child's anchor sits at parent (10, 10) = world (120, 120); its corner 5 child units away.
  expectNear(child->convertToWorldSpace(Point(0, 0)), Point(110, 110));
  // The AR variants measure from the node's anchor point instead of its bottom-left corner, so (0,
  // 0) means the anchor itself.
  expectNear(child->convertToWorldSpaceAR(Point(0, 0)), Point(120, 120));
  expectNear(child->convertToNodeSpaceAR(Point(120, 120)), Point(0, 0));
  // Undoes the parent's position and then its scale: (120 - 100) / 2 = 10 on each axis.
  expectNear(parent->convertToNodeSpace(Point(120, 120)), Point(10, 10));

  // The cached transform follows later changes.
  parent->setRotation(180);
  // The child's anchor was (20, 20) away from the parent's position in world units. Half a turn
  // makes that (-20, -20), giving (80, 80). Only the parent changed, so the child must notice
  // changes above it.
  expectNear(child->convertToWorldSpaceAR(Point(0, 0)), Point(80, 80));
  parent->setPosition(0, 0);
  parent->setRotation(0);
  // With the parent at the origin and unturned, only its scale is left: 2 * 10 = 20.
  expectNear(child->convertToWorldSpaceAR(Point(0, 0)), Point(20, 20));
}

TEST_F(NodeTest, BoundingBoxIsTheContentRectangleInTheParentSpace) {
  Node* node = Node::create();
  node->setContentSize(Size(20, 10));
  node->setAnchorPoint(Point(0.5f, 0.5f));
  node->setPosition(100, 50);
  node->setScale(2);
  // Scaling acts about the centre anchor: the box becomes 40x20 and starts at (100 - 20, 50 - 10)
  // = (80, 40).
  const Rect scaled = node->boundingBox();
  EXPECT_FLOAT_EQ(scaled.origin.x, 80);
  EXPECT_FLOAT_EQ(scaled.origin.y, 40);
  EXPECT_FLOAT_EQ(scaled.size.width, 40);
  EXPECT_FLOAT_EQ(scaled.size.height, 20);
  node->setScale(1);
  node->setRotation(90);
  // A quarter turn swaps width and height, so the box is 10x20 around (100, 50) and starts at (95,
  // 40). The checks allow a small error because a rotation goes through sine and cosine.
  const Rect turned = node->boundingBox();
  EXPECT_NEAR(turned.origin.x, 95, 1e-3);
  EXPECT_NEAR(turned.origin.y, 40, 1e-3);
  EXPECT_NEAR(turned.size.width, 10, 1e-3);
  EXPECT_NEAR(turned.size.height, 20, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromParentsThatEnableIt) {
  Scene* scene = runScene();
  LayerColor* parent = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
  LayerColor* early = LayerColor::create(Color4B(200, 100, 50, 255), 10, 10);
  parent->addChild(early);
  scene->addChild(parent);
  // Cascading is off at first, so the parent's new opacity stays with the parent.
  parent->setOpacity(128);
  EXPECT_EQ(early->getDisplayedOpacity(), 255);

  // Switching the cascade on reaches children that are already there, with no need to set the
  // opacity again: 255 * 128 / 255 = 128.
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  EXPECT_EQ(early->getDisplayedOpacity(), 128);
  LayerColor* late = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
  // A child added later takes over the parent's displayed opacity as it is added.
  parent->addChild(late);
  EXPECT_EQ(late->getDisplayedOpacity(), 128);
  // Each channel is multiplied by the parent's and divided by 255, so green becomes 100 * 0 / 255
  // = 0 while red and blue stay. The child's own colour is kept apart from the displayed one,
  // which lets the cascade be undone.
  parent->setColor(Color3B(255, 0, 255));
  EXPECT_EQ(early->getDisplayedColor(), Color3B(200, 0, 50));
  EXPECT_EQ(early->getColor(), Color3B(200, 100, 50));

  // Vertex colours are premultiplied by the displayed opacity.
  frame();
  ASSERT_EQ(renderer_->entries.size(), 3u);
  // Entry 0 is the parent, entry 1 the early child and entry 2 the late one. Integer division
  // gives red 25600 / 255 = 100 and blue 6400 / 255 = 25.
  const Color4B v = renderer_->entries[1].quad.tr.color;
  EXPECT_EQ(v.r, 200 * 128 / 255);
  EXPECT_EQ(v.g, 0);
  EXPECT_EQ(v.b, 50 * 128 / 255);
  EXPECT_EQ(v.a, 128);

  // Switching the cascade off gives the children their own opacity back at once.
  parent->setCascadeOpacityEnabled(false);
  EXPECT_EQ(early->getDisplayedOpacity(), 255);
}

namespace {
// Counts life cycle calls and updates. The base versions of the enter and exit handlers run first,
// so the node's normal work still happens.
class CountingNode : public Node {
 public:
  static CountingNode* create() { return createAutoreleased<CountingNode>(); }
  void onEnter() override {
    Node::onEnter();
    ++entered;
  }
  void onExit() override {
    Node::onExit();
    ++exited;
  }
  void update(float) override { ++updates; }
  int entered = 0, exited = 0, updates = 0;
};
}  // namespace

TEST_F(NodeTest, EnteringAndLeavingFollowTheRunningTreeAndCleanupStopsSchedules) {
  Scene* scene = runScene();
  CountingNode* outside = CountingNode::create();
  CountingNode* inner = CountingNode::create();
  outside->retain();  // kept across frames while it has no parent
  outside->addChild(inner);
  inner->scheduleUpdate();
  frame();
  EXPECT_EQ(inner->entered, 0);
  EXPECT_EQ(inner->updates, 0) << "updates of a node that is not running wait";

  scene->addChild(outside);
  // Entering happens inside the add call, before any frame, and reaches grandchildren through
  // their parent.
  EXPECT_EQ(inner->entered, 1);
  frames(2);
  // The frame spent waiting outside the tree is not made up for: two running frames give two
  // updates.
  EXPECT_EQ(inner->updates, 2);

  // Removed without cleanup: paused, and running again once re-added.
  outside->removeFromParentAndCleanup(false);
  EXPECT_EQ(inner->exited, 1);
  frame();
  EXPECT_EQ(inner->updates, 2);
  scene->addChild(outside);
  frame();
  EXPECT_EQ(inner->updates, 3);

  // Removed with cleanup: the schedule is gone for good.
  outside->removeFromParent();
  scene->addChild(outside);
  frame();
  EXPECT_EQ(inner->updates, 3);
  // One entry for each of the three times the outer node joined the running scene.
  EXPECT_EQ(inner->entered, 3);
  // Balances the retain above. The scene still holds the node as its child.
  outside->release();
}

TEST_F(NodeTest, BadChildrenAreRefusedAndTagsFindChildren) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  // Neither a null child nor the node itself may be added, and both calls must return without
  // harm.
  a->addChild(nullptr);
  a->addChild(a);
  a->addChild(b, 0, 7);
  // A refused add leaves the first parent's link alone, so the child never sits in two lists.
  c->addChild(b);  // already has a parent
  EXPECT_EQ(c->getChildrenCount(), 0u);
  EXPECT_EQ(b->getParent(), a);
  EXPECT_EQ(a->getChildByTag(7), b);
  EXPECT_EQ(a->getChildByTag(8), nullptr);
  // Removing a child also clears its parent link. No frame runs in this test, so the pool has not
  // drained and the child can still be read afterwards.
  a->removeChildByTag(7);
  EXPECT_EQ(a->getChildrenCount(), 0u);
  EXPECT_EQ(b->getParent(), nullptr);
}
