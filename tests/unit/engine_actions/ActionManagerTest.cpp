// The action manager against call-backs that change what it is walking.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ActionTestScene.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/RefInteger.h"

using namespace engine;

namespace {

using ActionManagerTest = ActionTestScene;

// Frames are 1/60 s, so the 0.1 s delay ends in frame 6. The sequence was added before the move
// and is stepped first, so the removal stops the move after five steps of 1 point each, leaving x
// at 5. The bystander must not lose a step when another node drops out while the manager is
// walking its targets.
TEST_F(ActionManagerTest, CallBackThatRemovesItsNodeEndsTheSequenceThere) {
  // Both forms: a call-back that removes the node with cleanup, and the remove-self action.
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "CallFuncN" : "RemoveSelf");
    std::string log;
    Node* node = addNode();
    Node* bystander = addNode();
    node->retain();  // to look at it after the scene lets it go
    // The cast gives the conditional one type, to which the RemoveSelf pointer then converts.
    FiniteTimeAction* removal = variant == 0 ? static_cast<FiniteTimeAction*>(CallFuncN::create([&](Node* n) {
      log += "remove";
      n->removeFromParentAndCleanup(true);
    }))
                                             : RemoveSelf::create();
    node->runAction(Sequence::create(DelayTime::create(0.1f), removal, CallFunc::create([&] { log += "after"; })));
    node->runAction(MoveBy::create(1.0f, Point(60, 0)));
    bystander->runAction(MoveBy::create(0.5f, Point(0, 30)));
    frames(30);
    // "after" must be missing in both variants although 24 more frames run past the removal.
    // RemoveSelf itself writes nothing to the log.
    EXPECT_EQ(log, variant == 0 ? "remove" : "");
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The move stopped with the node, before its step in the frame of the removal.
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-3f);
    // 0.5 s is 30 frames, so the move reaches its exact end in the last frame stepped.
    EXPECT_EQ(bystander->getPositionY(), 30.0f);
    node->release();
  }
}

// The call-back stops the very sequence that is calling it, wrapped in a RepeatForever, then adds
// a new action to the same node. The manager must survive both changes in one step and must not
// start the next round of the repeat.
TEST_F(ActionManagerTest, CallBackThatStopsItsOwnActionAndStartsAnother) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                                           ++calls;
                                                           node->stopAllActions();
                                                           node->runAction(MoveBy::create(0.5f, Point(30, 0)));
                                                         }))));
  // The 0.05 s delay takes three frames, so the call-back fires in the last of these.
  frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  // The new move was added during the manager's step and gets its first own step in the next
  // frame, so x is still 0.
  EXPECT_EQ(node->getPositionX(), 0.0f);
  // 0.5 s is 30 frames, which completes the move and lets the manager drop it.
  frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->getPositionX(), 30.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The scene is replaced from inside an action of the old scene, while a second node of that scene
// has a move of its own. Both nodes' actions have to stop.
TEST_F(ActionManagerTest, CallBackThatReplacesTheScene) {
  Node* node = addNode();
  Scene* next = Scene::create();
  int after = 0;
  node->runAction(Sequence::create(CallFunc::create([next] { Director::shared().replaceScene(next); }),
                                   DelayTime::create(0.1f), CallFunc::create([&] { ++after; })));
  Node* other = addNode();
  other->retain();  // outlives the old scene
  other->runAction(MoveBy::create(1.0f, Point(0, 60)));
  frames(20);
  // The 20 frames are well past the 0.1 s delay, about 6 frames, so a sequence that was still
  // alive would have raised "after" by now.
  EXPECT_EQ(Director::shared().getRunningScene(), next);
  // The old scene was cleaned up: its actions stopped before their ends.
  EXPECT_EQ(after, 0);
  // The move needs 60 frames and only 20 were stepped, so it cannot have ended by itself: a count
  // of 0 comes from the clean-up.
  EXPECT_EQ(other->numberOfRunningActions(), 0u);
  EXPECT_LT(other->getPositionY(), 60.0f);
  other->release();
}

// The two moves work on different axes, so x shows what happens to the tagged action and y what
// happens to the untagged one.
TEST_F(ActionManagerTest, TagsPauseAndRemoval) {
  Node* node = addNode();
  Action* tagged = MoveBy::create(1.0f, Point(60, 0));
  tagged->setTag(7);
  node->runAction(tagged);
  node->runAction(MoveBy::create(1.0f, Point(0, 60)));
  EXPECT_EQ(node->getActionByTag(7), tagged);
  EXPECT_EQ(node->getActionByTag(8), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 2u);

  node->pauseSchedulerAndActions();
  frames(10);
  EXPECT_EQ(node->getPosition(), Point(0, 0));
  node->resumeSchedulerAndActions();
  // Paused time is not made up: six frames after resuming, x is 6, not 16.
  frames(6);
  EXPECT_NEAR(node->getPositionX(), 6.0f, 1e-3f);

  // Only the tagged move stops. In the next six frames x stays at 6 while y goes on from 6 to 12.
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frames(6);
  EXPECT_NEAR(node->getPositionX(), 6.0f, 1e-3f);
  EXPECT_NEAR(node->getPositionY(), 12.0f, 1e-3f);
}

TEST_F(ActionManagerTest, CallFuncOKeepsItsObjectUntilItIsGone) {
  Node* node = addNode();
  RefInteger* value = RefInteger::create(42);
  int seen = 0;
  node->runAction(Sequence::create(
      DelayTime::create(0.1f),
      CallFuncO::create([&](RefObject* o) { seen = static_cast<RefInteger*>(o)->getValue(); }, value)));
  frames(10);  // the pool drained several times meanwhile; the action holds the value
  EXPECT_EQ(seen, 42);
}

// A null action or target changes nothing, and a factory left with no action to hold returns null
// instead of an empty group or wrapper.
TEST_F(ActionManagerTest, BadArgumentsAreIgnored) {
  Node* node = addNode();
  ActionManager* manager = actionManager();
  manager->addAction(nullptr, node, false);
  manager->addAction(MoveBy::create(1, Point(1, 1)), nullptr, false);
  manager->removeAction(nullptr);
  manager->removeAllActionsFromTarget(nullptr);
  EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
  EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{nullptr, nullptr}), nullptr);
  EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
  EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

// Groups skip null entries; groups and wrappers hold their actions exactly as long as they live.
TEST_F(ActionManagerTest, GroupsAndWrappersHoldTheirActionsWhileTheyLive) {
  struct Case {
    const char* name;
    std::function<Action*(ActionInterval*)> around;
  };
  const Case cases[] = {
      {"Sequence",
       [](ActionInterval* a) {
         // One real action among nulls is enough for a group; a list of nothing but nulls gives
         // null.
         return Sequence::create({nullptr, a, nullptr});
       }},
      {"Spawn",
       [](ActionInterval* a) {
         return Spawn::create({a, nullptr});
       }},
      {"RepeatForever", [](ActionInterval* a) { return RepeatForever::create(a); }},
      {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
      {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActionInterval* inner = DelayTime::create(1);
    inner->retain();
    Action* outer = c.around(inner);
    ASSERT_NE(outer, nullptr);
    if (auto* group = dynamic_cast<ActionGroup*>(outer)) {
      EXPECT_EQ(group->getActionCount(), 1u);
    }
    outer->retain();
    // The drain drops the pool's references. What is left on the inner action is one reference
    // from this test and one from the outer action.
    AutoreleasePool::current().drain();
    EXPECT_EQ(inner->getReferenceCount(), 2u);
    // This is the last reference to the outer action, so it is destroyed and gives up its hold:
    // the inner count goes from 2 to 1.
    outer->release();
    EXPECT_EQ(inner->getReferenceCount(), 1u);
    inner->release();
  }
}

}  // namespace

namespace {

// A running action belongs to its first target until it ends. Starting it again, on the same node
// or on another, is ignored, so the second node gets no action and never moves.
TEST_F(ActionManagerTest, ActionAlreadyRunningIsNotStartedTwice) {
  Node* first = addNode();
  Node* second = addNode();
  Action* move = MoveBy::create(0.5f, Point(30, 0));
  first->runAction(move);
  first->runAction(move);
  second->runAction(move);
  EXPECT_EQ(first->numberOfRunningActions(), 1u);
  EXPECT_EQ(second->numberOfRunningActions(), 0u);
  frames(30);
  EXPECT_EQ(first->getPosition(), Point(30, 0));
  EXPECT_EQ(second->getPosition(), Point(0, 0));
}

}  // namespace
