// Each simple node action ends exactly on its target value, and keeps its in-between values sensible.
#include <gtest/gtest.h>

#include <functional>

#include "ActionTestScene.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"

using namespace engine;

namespace {

using NodeActions = ActionTestScene;

struct NodeActionCase {
  const char* name;
  std::function<void(Node*)> setup;
  std::function<FiniteTimeAction*()> make;
  int frames;
  std::function<void(Node*)> halfway;  // checked after frames / 2
  std::function<void(Node*)> end;
};

TEST_F(NodeActions, EndOnTheirTargets) {
  auto nothing = [](Node*) {};
  const NodeActionCase cases[] = {
      {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.2f); }, 12,
       [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"fade out", nothing, [] { return FadeOut::create(0.2f); }, 12,
       [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"scale to", [](Node* n) { n->setScale(1.5f); }, [] { return ScaleTo::create(0.2f, 2.5f); }, 12,
       [](Node* n) { EXPECT_NEAR(n->getScaleY(), 2.0f, 1e-4f); }, [](Node* n) { EXPECT_EQ(n->getScaleX(), 2.5f); }},
      {"move to", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveTo::create(0.2f, Point(30, -20)); }, 12,
       [](Node* n) { EXPECT_NEAR(n->getPositionX(), 20.0f, 1e-3f); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Point(30, -20)); }},
      {"rotate by more than a turn", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(0.2f, 450); },
       12, [](Node* n) { EXPECT_NEAR(n->getRotation(), 235.0f, 1e-3f); },
       [](Node* n) { EXPECT_EQ(n->getRotation(), 460.0f); }},
      {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 2, nothing,
       [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
  };
  for (const NodeActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    c.setup(node);
    node->runAction(c.make());
    // Half-way values are the mean of start and target: a turn of 450 from 10 stands at 10 + 225 =
    // 235 here and ends at 460, not wrapped to 100.
    frames(c.frames / 2);
    c.halfway(node);
    frames(c.frames - c.frames / 2);
    c.end(node);
    // Reaching the target is not enough: the finished action must also have left its node.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

}  // namespace
