// Each simple node action ends exactly on its target value, and keeps its in-between values sensible.
#include <gtest/gtest.h>

#include <functional>

#include "ActionTestScene.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/JumpBy.h"
#include "actions/Place.h"
#include "actions/RotateBy.h"
#include "actions/ScaleBy.h"
#include "actions/Show.h"
#include "actions/TintBy.h"
#include "actions/TintTo.h"
#include "actions/ToggleVisibility.h"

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
      {"tint to", [](Node* n) { n->setColor(Color3B(200, 0, 100)); }, [] { return TintTo::create(0.2f, 10, 20, 30); }, 12,
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(105, 10, 65)); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
      {"tint by, clamped", [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
       [] { return TintBy::create(0.2f, -300, 50, 0); }, 12, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 125, 100)); },
       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 150, 100)); }},
      {"scale by", [](Node* n) { n->setScale(1.5f); }, [] { return ScaleBy::create(0.2f, 2, 3); }, 12,
       [](Node* n) { EXPECT_NEAR(n->getScaleY(), 3.0f, 1e-4f); },
       [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 3.0f);
         EXPECT_EQ(n->getScaleY(), 4.5f);
       }},
      {"rotate by more than a turn", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(0.2f, 450); }, 12,
       [](Node* n) { EXPECT_NEAR(n->getRotation(), 235.0f, 1e-3f); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 460.0f); }},
      {"jump by", [](Node* n) { n->setPosition(5, 5); }, [] { return JumpBy::create(0.5f, Point(40, 0), 30, 2); }, 30,
       [](Node* n) { EXPECT_NEAR(n->getPositionY(), 5.0f, 1e-3f); },  // between the two hops
       [](Node* n) { EXPECT_EQ(n->getPosition(), Point(45, 5)); }},
      {"place", nothing, [] { return Place::create(Point(5, 6)); }, 2, nothing,
       [](Node* n) { EXPECT_EQ(n->getPosition(), Point(5, 6)); }},
      {"hide", nothing, [] { return Hide::create(); }, 2, nothing, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
      {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 2, nothing,
       [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
      {"toggle visibility", nothing, [] { return ToggleVisibility::create(); }, 2, nothing,
       [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
  };
  for (const NodeActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    c.setup(node);
    node->runAction(c.make());
    frames(c.frames / 2);
    c.halfway(node);
    frames(c.frames - c.frames / 2);
    c.end(node);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

TEST_F(NodeActions, JumpRisesToItsHeightMidHop) {
  Node* node = addNode();
  node->runAction(JumpBy::create(1.0f, Point(0, 0), 30, 1));
  frames(30);
  EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3f);
}

}  // namespace
