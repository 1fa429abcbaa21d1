// The counting score label and the counting action, driven through the frame loop.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LabelAction.h"
#include "LabelsFixture.h"
#include "ScoreLabel.h"
#include "nodes/Label.h"
#include "nodes/Node.h"

using namespace engine;

namespace labels_test {
namespace {

// The label or node under test is run as the scene's content, so that harness frames drive its
// updates and actions.
class CountingTest : public LabelsFixture {
 protected:
  ScoreLabel* runScore(const std::string& text) {
    ScoreLabel* score = ScoreLabel::create(text, "ScoreNumber/", "Normal/ScoreNumber.png");
    EXPECT_NE(score, nullptr);
    harness.runWithNode(score);
    return score;
  }
};

// The speed is the gap times 1.2, rounded up, with 2 as the floor. A gap of 1001 gives 1201.2 and
// so 1202; a gap of 0.5 gives 0.6, which rounds up to 1 and is lifted to 2.
TEST_F(CountingTest, SpeedIsAHundredAndTwentyPercentOfTheGapAndAtLeastTwo) {
  const struct {
    float gap;
    float speed;
  } cases[] = {{0, 2}, {0.5f, 2}, {1, 2}, {1.6f, 2}, {2, 3}, {10, 12}, {1000, 1200}, {1001, 1202}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ScoreLabel::countScoreSpeed(c.gap), c.speed) << c.gap;
}

TEST_F(CountingTest, ScoreCountsUpToTheTargetAndStopsThere) {
  ScoreLabel* score = runScore("0");
  score->setShowScore(1000, true);
  EXPECT_EQ(score->getString(), "0");  // nothing moves before the update starts
  score->startUpdate();
  harness.frame();
  // The first frame closes 120 % of the gap per second: 1200 / 60.
  EXPECT_EQ(score->getCurrentShowScore(), 20);
  EXPECT_EQ(score->getString(), "20");
  // The speed follows the remaining gap: 980 left gives ceil(1176) / 60 more.
  harness.frame();
  // The second step adds 19.6 to 20. The sum of 39.6 is shown as 39, so the fraction is cut off
  // and not rounded.
  EXPECT_EQ(score->getString(), "39");
  int previous = 39;
  bool monotonic = true;
  ASSERT_TRUE(harness.advanceUntil(
      [&] {
        // The comparison must come before previous is overwritten, or it would compare the value
        // with itself.
        monotonic = monotonic && score->getCurrentShowScore() >= previous;
        previous = score->getCurrentShowScore();
        return score->getCurrentShowScore() == 1000;
      },
      10));
  EXPECT_TRUE(monotonic);
  // Further frames after arrival show that the count does not run past its target.
  harness.frames(30);
  EXPECT_EQ(score->getString(), "1000");
  EXPECT_EQ(score->getCurrentShowScore(), 1000);
}

// Recomputing the speed every frame makes the gap shrink exponentially (rate 1.2 per second), with
// the last points at the minimum speed.
TEST_F(CountingTest, GapShrinksByItsOwnSpeedEveryFrame) {
  ScoreLabel* score = runScore("0");
  score->setShowScore(1000, true);
  score->startUpdate();
  harness.advance(1);
  // After one second the formula gives about 699, and after three about 973. The margin of 10
  // takes up the difference between frame steps with rounded-up speeds and a smooth curve.
  EXPECT_NEAR(score->getCurrentShowScore(), 1000 * (1 - std::exp(-1.2)), 10);
  harness.advance(2);
  EXPECT_NEAR(score->getCurrentShowScore(), 1000 * (1 - std::exp(-3.6)), 10);
  const int from = score->getCurrentShowScore();
  // An animated target can only rise, and it still stands at 1000. The plain call first brings it
  // down to the shown value, so that a target one point higher is accepted.
  score->setShowScore(from, false);
  score->setShowScore(from + 1.0f, true);
  harness.frames(15);  // a quarter of a second at 2 points per second is half a point
  EXPECT_EQ(score->getCurrentShowScore(), from);
  // That makes 31 frames at 2 / 60 each, about 1.03 points, just enough to pass the whole point.
  harness.frames(16);
  EXPECT_EQ(score->getCurrentShowScore(), from + 1);
}

TEST_F(CountingTest, AnimatedTargetOnlyRisesAndPlainScoreShowsAtOnce) {
  ScoreLabel* score = runScore("0");
  score->setShowScore(800, true);
  score->setShowScore(500, true);
  EXPECT_FLOAT_EQ(score->getTargetScore(), 800);
  EXPECT_EQ(score->getString(), "0");

  // A plain score sets the shown value and the target together, even downwards.
  score->setShowScore(500, false);
  EXPECT_EQ(score->getString(), "500");
  EXPECT_EQ(score->getCurrentShowScore(), 500);
  EXPECT_FLOAT_EQ(score->getTargetScore(), 500);

  // Counting never goes down, and a plain value below the shown one is shown as is.
  score->startUpdate();
  score->setShowScore(400, true);
  harness.frames(10);
  EXPECT_EQ(score->getString(), "500");
  score->setShowScore(123.9f, false);
  EXPECT_EQ(score->getString(), "123");
  // Zero divided by zero is NaN, which is ignored, so the previous text stays.
  score->setShowScore(0.0f / 0.0f, false);
  EXPECT_EQ(score->getString(), "123");
  // A value too large for an int is held at the int's maximum; converting it directly would be
  // undefined behaviour in C++.
  score->setShowScore(1e20f, false);
  EXPECT_EQ(score->getString(), "2147483647");
}

TEST_F(CountingTest, StopFreezesTheCountAndStartResumesIt) {
  ScoreLabel* score = runScore("0");
  score->setShowScore(600, true);
  score->startUpdate();
  harness.frames(5);
  score->stopUpdate();
  const std::string frozen = score->getString();
  // Makes sure counting had begun, since a label that never moved would also look frozen.
  EXPECT_NE(frozen, "0");
  harness.frames(20);
  EXPECT_EQ(score->getString(), frozen);
  score->startUpdate();
  ASSERT_TRUE(harness.advanceUntil([&] { return score->getString() == "600"; }, 10));
}

// The cases cover counting up, counting down, no duration at all, crossing zero and the largest
// int. That last one has no exact float, so the end value must come from the integer target and
// not from a float in between.
TEST_F(CountingTest, PlainActionCountsAndEndsExactlyOnItsTarget) {
  const struct {
    float duration;
    int from, to;
  } cases[] = {{1, 0, 100}, {0.5f, 7, 3}, {0.3f, 0, 2147483647}, {0, 5, 9}, {1, -40, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    LabelSpriteFrame* label = LabelSpriteFrame::create("", "ScoreNumber/", "Normal/ScoreNumber.png");
    harness.runWithNode(label);
    label->runAction(LabelAction::create(c.duration, c.from, c.to));
    harness.frame();
    long first = std::strtol(label->getString().c_str(), nullptr, 10);
    // After one frame the value may lie anywhere between the two ends, whichever of them is
    // larger.
    EXPECT_TRUE(c.from <= c.to ? first >= c.from && first <= c.to : first <= c.from && first >= c.to) << first;
    harness.advance(c.duration + 0.05f);
    EXPECT_EQ(label->getString(), std::to_string(c.to));
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
  }
}

TEST_F(CountingTest, BonusActionShowsTheBonusTextInEitherLanguage) {
  for (LanguageType language : {kLanguageEnglish, kLanguageChinese}) {
    Application::setCurrentLanguage(language);
    const char* form = language == kLanguageChinese ? "奖励 %d 分 " : "BONUS %d ";
    auto text = [form](int value) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, form, value);
      return std::string(buffer);
    };
    Label* label = Label::create("", "Arial", 20);
    LabelAction* action = LabelAction::create(4, 2000, 0);
    action->setIsBonusAction(true);
    // Half time, exactly.
    action->startWithTarget(label);
    // Driving the action by hand gives an exact middle: half of the way from 2000 to 0 is 1000.
    action->update(0.5f);
    EXPECT_EQ(label->getString(), text(1000));

    Label* counted = Label::create("", "Arial", 20);
    harness.runWithNode(counted);
    LabelAction* run = LabelAction::create(4, 2000, 0);
    run->setIsBonusAction(true);
    counted->runAction(run);
    harness.advance(2);
    int shown = 0;
    const char* pattern = language == kLanguageChinese ? "奖励 %d" : "BONUS %d";
    ASSERT_EQ(std::sscanf(counted->getString().c_str(), pattern, &shown), 1) << counted->getString();
    // The count falls by 500 a second, a little over 8 per frame at 60 frames, so a margin of 10
    // allows for being one frame off.
    EXPECT_NEAR(shown, 1000, 10);
    harness.advance(2.05f);
    EXPECT_EQ(counted->getString(), text(0));
  }
}

// The action still has to run out and be removed, and it must not add a label of its own to the
// node.
TEST_F(CountingTest, ActionOnANodeWithoutTextDoesNothing) {
  Node* node = Node::create();
  harness.runWithNode(node);
  node->runAction(LabelAction::create(0.2f, 0, 10));
  harness.advance(0.3f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(node->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace labels_test
