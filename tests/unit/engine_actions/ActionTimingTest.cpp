// Action timing through the real frame loop at a fixed 1/60 s step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestScene.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/RefArray.h"
#include "base/RefString.h"

using namespace engine;

namespace {

using ActionTiming = ActionTestScene;

// The frame (0-based, counted from the first frame after runAction) in which the call-back fired.
int frameOfCallback(ActionTestScene& t, float delay, int maxFrames) {
  // -1 stands for "not fired": it keeps the loop below going and is the result if maxFrames pass
  // without the call-back.
  int fired = -1;
  int frame = 0;
  Node* node = t.addNode();
  // The call-back reads the loop's counter by reference. The counter goes up only after the frame
  // returns, so a call-back in the very first frame stores 0.
  node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([&] { fired = frame; })));
  for (; frame < maxFrames && fired < 0; ++frame) t.frame();
  return fired;
}

TEST_F(ActionTiming, DelayedCallBackFiresInTheFrameWhereItsTimeIsReached) {
  EXPECT_EQ(frameOfCallback(*this, 0.5f, 100), 29);  // the 30th frame: 30 × 1/60 = 0.5
}

TEST_F(ActionTiming, BurstDelaysOf012SecondsFireOnTheExpectedFrames) {
  // Delay 0.12 × (k − 1) needs ceil(7.2 × (k − 1)) steps (at least one); 36 and 72 steps are exact.
  const int expected[] = {0, 7, 14, 21, 28, 35, 43, 50, 57, 64, 71, 79, 86, 93};
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE("k = " + std::to_string(k));
    // The result is an index, one less than the number of steps. For k = 2 the delay needs 7.2
    // steps, so it fires in the 8th frame, index 7. For k = 6 it needs exactly 36, index 35;
    // rounding in the summed time must not push it to the next frame.
    EXPECT_EQ(frameOfCallback(*this, 0.12f * static_cast<float>(k - 1), 200), expected[k - 1]);
  }
}

// One action with the frame count and the node state expected at its end. Properties the action
// does not touch are expected to keep the values the test sets beforehand.
struct EndCase {
  const char* name;
  // A function instead of a finished action, so that each action is created only when its own case
  // runs, after the frames of the earlier cases.
  FiniteTimeAction* (*make)();
  int frames;  // frames until the action is done
  Point position;
  float scale;
  uint8_t opacity;
  float rotation;
};

TEST_F(ActionTiming, EasedSequencesAndSpawnsEndExactlyOnTheirTargets) {
  const EndCase cases[] = {
      {"sequence of eased steps",
       [] {
         // The cast fixes the lambda's return type; a lambda returning a Sequence pointer would
         // not convert to the function pointer in the struct. The lengths add up: 0.5 + 0.3 + 0.2
         // = 1 s, which is 60 frames.
         return static_cast<FiniteTimeAction*>(Sequence::create(
             EaseExponentialOut::create(MoveTo::create(0.5f, Point(123.4f, 56.7f))),
             EaseSineIn::create(ScaleTo::create(0.3f, 0.37f)), EaseIn::create(RotateBy::create(0.2f, 33.3f), 5)));
       },
       60, Point(123.4f, 56.7f), 0.37f, 0, 33.3f},
      {"eased spawn of scale and fade",
       [] {
         return static_cast<FiniteTimeAction*>(
             EaseIn::create(Spawn::create(ScaleTo::create(0.3f, 1.0f), FadeTo::create(0.3f, 255)), 5));
       },
       18, Point(10.1f, 20.2f), 1.0f, 255, 0},
      {"spawn of eased moves with different lengths",
       [] {
         // A spawn lasts as long as its longest part: 0.8 s, or 48 frames. The scale is done after
         // 18 frames and must hold 0.1 for the other 30.
         return static_cast<FiniteTimeAction*>(
             Spawn::create(EaseExponentialIn::create(MoveTo::create(0.8f, Point(-77.7f, 33.3f))),
                           EaseSineOut::create(ScaleTo::create(0.3f, 0.1f))));
       },
       48, Point(-77.7f, 33.3f), 0.1f, 0, 0},
      {"shrink then eased grow",
       [] {
         // The second scale has to start from the 0 the first one left, not from the 3 the node
         // had when the sequence was created or started.
         return static_cast<FiniteTimeAction*>(
             Sequence::create(ScaleTo::create(0.3f, 0.0f), EaseSineOut::create(ScaleTo::create(0.3f, 1.7f))));
       },
       36, Point(10.1f, 20.2f), 1.7f, 0, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    node->setPosition(10.1f, 20.2f);
    node->setScale(3.0f);
    node->setOpacity(0);
    node->runAction(c.make());
    // Stops one frame short, so that the two counts around the next frame pin the end to exactly
    // that frame.
    for (int i = 0; i < c.frames - 1; ++i) frame();
    EXPECT_EQ(node->numberOfRunningActions(), 1u) << "ended early";
    frame();
    EXPECT_EQ(node->numberOfRunningActions(), 0u) << "ended late";
    // The comparisons are exact on purpose: the last step must land on the target itself, without
    // rounding left over from the easing.
    EXPECT_EQ(node->getPosition(), c.position);
    EXPECT_EQ(node->getScaleX(), c.scale);
    EXPECT_EQ(node->getScaleY(), c.scale);
    EXPECT_EQ(node->getOpacity(), c.opacity);
    EXPECT_EQ(node->getRotation(), c.rotation);
  }
}

TEST_F(ActionTiming, SequenceFinishesEveryStepItJumpsOverInOrder) {
  std::string log;
  Node* node = addNode();
  // The first call-back checks the position from within the sequence: the move must already be at
  // its target when the next step begins, even if both happen in one update.
  node->runAction(Sequence::create(MoveTo::create(0.2f, Point(50, 60)), CallFunc::create([&] {
                                     log += "a";
                                     EXPECT_EQ(node->getPosition(), Point(50, 60));
                                   }),
                                   DelayTime::create(0.3f), CallFunc::create([&] { log += "b"; }),
                                   MoveBy::create(0.1f, Point(5, -5)), CallFunc::create([&] { log += "c"; })));
  // Calls the manager directly because a frame always advances 1/60 s. One second exceeds the
  // whole 0.2 + 0.3 + 0.1 = 0.6 s, so every step has to finish within this one call.
  actionManager()->update(1.0f);
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(node->getPosition(), Point(55, 55));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, SequencesAndSpawnsFromArraysSkipEntriesThatAreNotActions) {
  RefArray* steps = RefArray::create();
  steps->addObject(DelayTime::create(0.25f));
  steps->addObject(RefString::create("not an action"));
  steps->addObject(DelayTime::create(0.5f));
  Sequence* sequence = Sequence::create(steps);
  Spawn* spawn = Spawn::create(steps);
  ASSERT_NE(sequence, nullptr);
  ASSERT_NE(spawn, nullptr);
  // The string is skipped. The sequence adds its delays, 0.25 + 0.5, while the spawn takes the
  // longer one, 0.5.
  EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
  EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
  // The cast selects the array overload of create.
  EXPECT_EQ(Sequence::create(static_cast<const RefArray*>(nullptr)), nullptr);
}

TEST_F(ActionTiming, NestedAndZeroLengthSequencesRunEachCallBackOnceInOrder) {
  std::string log;
  auto mark = [&log](const char* text) { return CallFunc::create([&log, text] { log += text; }); };
  Node* node = addNode();
  node->runAction(Sequence::create(
      Sequence::create(mark("a"), mark("b")), Sequence::create(DelayTime::create(0), mark("c")),
      Sequence::create(DelayTime::create(0.05f), Sequence::create(mark("d"), DelayTime::create(0.05f))), mark("e")));
  // Both call-backs of the first inner sequence, the zero delay and "c" take no time, so they all
  // run in the first frame.
  frame();
  EXPECT_EQ(log, "abc");
  frame();
  EXPECT_EQ(log, "abc");
  frame();  // 3 × 1/60 = 0.05
  EXPECT_EQ(log, "abcd");
  // Frames 4 and 5. The second delay of 0.05 s started when the first ended, so "e" is due at 0.1
  // s, in frame 6.
  frames(2);
  EXPECT_EQ(log, "abcd");
  frame();  // 0.1
  EXPECT_EQ(log, "abcde");
  frames(10);
  EXPECT_EQ(log, "abcde");
}

TEST_F(ActionTiming, ActionAddedDuringAnUpdateFirstStepsInTheNextOne) {
  Node* node = addNode();
  // Adds an action to the same node while the manager is stepping that node's actions. The first
  // frame must leave the node at 0; the second moves it 30 / 30 = 1 unit.
  node->runAction(CallFunc::create([node] { node->runAction(MoveBy::create(0.5f, Point(30, 0))); }));
  frame();
  EXPECT_EQ(node->getPositionX(), 0.0f);
  frame();
  EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
}

struct BlinkCase {
  bool startVisible;
  int times;
  bool stopMidway;
};

TEST_F(ActionTiming, BlinkLeavesTheVisibilityItStartedWith) {
  const BlinkCase cases[] = {{true, 14, false}, {true, 5, false}, {false, 14, false},
                             {false, 5, false}, {true, 5, true},  {false, 5, true}};
  for (const BlinkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.startVisible << ", times " << c.times << ", stopped "
                                    << c.stopMidway);
    Node* node = addNode();
    node->setVisible(c.startVisible);
    node->runAction(Blink::create(0.7f, c.times));
    bool changed = false;
    // 42 frames are the full 0.7 s. 17 frames stop the blink well before its end.
    int steps = c.stopMidway ? 17 : 42;
    for (int i = 0; i < steps; ++i) {
      frame();
      // The last of the 42 frames is left out because the blink ends there and restores the
      // visibility; a change must have shown up earlier.
      if (i < 41 && node->isVisible() != c.startVisible) changed = true;
    }
    // Stopping has to restore the starting visibility too, whatever phase the blink is in.
    if (c.stopMidway) node->stopAllActions();
    EXPECT_TRUE(changed);
    EXPECT_EQ(node->isVisible(), c.startVisible);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTiming, MovesOnOneNodeAddUp) {
  Node* node = addNode();
  node->setPosition(10, 10);
  node->runAction(MoveBy::create(0.5f, Point(100, 0)));
  node->runAction(MoveBy::create(0.25f, Point(0, 50)));
  // After 0.25 s the long move is halfway, 10 + 50 = 60 along x, and the short one is done, 10 +
  // 50 = 60 along y. The next 15 frames may change x only.
  frames(15);
  EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
  EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-4f);
  frames(15);
  EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-4f);
  EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-4f);

  // A move to a point keeps the movement another action adds on top.
  Node* other = addNode();
  // Both actions write the same position each frame. If the move to a point set it outright, the
  // 40 units along y from the other action would be lost.
  other->runAction(MoveTo::create(0.5f, Point(100, 0)));
  other->runAction(MoveBy::create(0.5f, Point(0, 40)));
  frames(30);
  EXPECT_NEAR(other->getPositionX(), 100.0f, 1e-4f);
  EXPECT_NEAR(other->getPositionY(), 40.0f, 1e-4f);
}

TEST_F(ActionTiming, RotateToTakesTheShortWay) {
  // From 10 to 350 the difference is 340, so the short way is -20 and the halfway angle is 0. From
  // 350 to 10 it is +20 and passes 360: angles on the way are not wrapped into one turn.
  const struct { float from, to, halfway; } cases[] = {{10, 350, 0}, {350, 10, 360}, {0, 90, 45}, {-170, 170, -180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Node* node = addNode();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(0.5f, c.to));
    frames(15);
    EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
  }
}

TEST_F(ActionTiming, RepeatForeverKeepsGoingAndRepeatCarriesLeftoverTime) {
  int rounds = 0;
  Node* node = addNode();
  // A round takes 15 frames, so 60 frames make 4 rounds and 600 more make 40. Each round moves on
  // from where the last one ended, which gives 4 × 10 = 40 units.
  node->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.25f, Point(10, 0)), CallFunc::create([&] { ++rounds; }))));
  frames(60);
  EXPECT_EQ(rounds, 4);
  EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3f);
  frames(600);
  EXPECT_EQ(rounds, 44);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);

  int repeats = 0;
  Node* other = addNode();
  other->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++repeats; })), 3));
  // 0.25 s covers two rounds of 0.1 s and leaves 0.05 s, which must count towards the third. The
  // next 0.05 s then completes it at 0.3 s in total; without the carry the third round would still
  // be half done.
  actionManager()->update(0.25f);
  EXPECT_EQ(repeats, 2);
  actionManager()->update(0.05f);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(other->numberOfRunningActions(), 0u);
}

}  // namespace
