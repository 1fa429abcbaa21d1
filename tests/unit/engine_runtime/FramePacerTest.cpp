// Frame pacing on a fake clock: idle waits for input, slow decorations at their rate, motion at 60 fps
// without a busy loop, and a touch after a long wait starting its actions with an ordinary step.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "core/Director.h"
#include "core/FramePacer.h"
#include "core/GLView.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"

using namespace engine;
using Clock = FramePacer::Clock;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Starts a one-second move of 60 points on its sprite when touched.
class TouchMovesLayer : public Layer {
 public:
  static TouchMovesLayer* create() { return createAutoreleased<TouchMovesLayer>(); }
  void touchesBegan(const std::vector<Touch*>&) override { sprite->runAction(MoveBy::create(1, Point(60, 0))); }
  Sprite* sprite = nullptr;
};

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& director = Director::shared();
    director.reset();
    GLView::shared()->setFrameSize(480, 800);
    GLView::shared()->setDesignResolutionSize(480, 800, ResolutionPolicy::ShowAll);
    director.setView(GLView::shared());
    director.setRedrawOnlyWhenChanged(true);
    Scene* scene = Scene::create();
    layer_ = TouchMovesLayer::create();
    layer_->setTouchEnabled(true);
    layer_->sprite = Sprite::create();
    layer_->addChild(layer_->sprite);
    scene->addChild(layer_);
    director.runWithScene(scene);

    FramePacer::Hooks hooks;
    hooks.now = [this] { return now_; };
    hooks.sleepUntil = [this](Clock::time_point t) {
      sleeps_.push_back(seconds(t - now_));
      if (t > now_) now_ = t;
    };
    hooks.waitForInput = [this](int ms) {
      waits_.push_back(ms);
      if (onWait_) {
        onWait_();
        return;
      }
      now_ += std::chrono::milliseconds(ms);
    };
    pacer_ = std::make_unique<FramePacer>(hooks);
  }
  void TearDown() override { Director::shared().reset(); }

  static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
  void advance(double s) { now_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }
  // Runs frames for `duration` seconds of the fake clock; returns how many drew.
  int play(double duration) {
    const Clock::time_point end =
        now_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(duration));
    int drawn = 0;
    while (now_ < end) {
      pacer_->waitForNextFrame();
      drawn += pacer_->runFrame() ? 1 : 0;
    }
    return drawn;
  }

  Clock::time_point now_ = Clock::time_point() + std::chrono::hours(1);
  std::vector<double> sleeps_;
  std::vector<int> waits_;
  std::function<void()> onWait_;
  TouchMovesLayer* layer_ = nullptr;
  std::unique_ptr<FramePacer> pacer_;
};

TEST_F(FramePacerTest, AStillScreenDrawsOnceThenWaitsForInputWithoutFrames) {
  EXPECT_TRUE(pacer_->runFrame());
  EXPECT_EQ(play(10.0), 0);
  // Ten one-second waits for input, each followed by one frame that draws nothing.
  EXPECT_EQ(waits_, std::vector<int>(10, FramePacer::kMaxIdleWaitMs));
  EXPECT_FALSE(pacer_->isMoving());
}

TEST_F(FramePacerTest, ASlowDecorationIsDrawnAtItsOwnRateAndKeepsExactTime) {
  Action* turning = RepeatForever::create(RotateBy::create(40, 360));
  turning->setFrameInterval(0.1);
  layer_->sprite->runAction(turning);
  pacer_->runFrame();
  const float start = layer_->sprite->getRotation();
  EXPECT_EQ(play(2.0), 20);
  EXPECT_EQ(waits_.front(), 100);
  // 9 degrees a second, whatever the frames were.
  EXPECT_NEAR(layer_->sprite->getRotation() - start, 18.0f, 1e-3f);
}

TEST_F(FramePacerTest, MotionIsPacedAtTheFrameIntervalBySleepingNotWaitingForInput) {
  layer_->sprite->runAction(MoveBy::create(1, Point(60, 0)));
  pacer_->runFrame();
  EXPECT_EQ(play(0.49), 30);
  EXPECT_TRUE(waits_.empty());
  for (double s : sleeps_) EXPECT_NEAR(s, kFrame, 1e-6);
  // A frame that took long is stepped by what passed, but never more than the cap.
  pacer_->waitForNextFrame();
  advance(0.05);
  pacer_->runFrame();
  EXPECT_NEAR(pacer_->lastStep(), kFrame + 0.05, 1e-6);
  pacer_->waitForNextFrame();
  advance(2.0);
  pacer_->runFrame();
  EXPECT_FLOAT_EQ(pacer_->lastStep(), static_cast<float>(FramePacer::kMaxStepSeconds));
}

TEST_F(FramePacerTest, ATouchAfterALongWaitStartsItsMoveWithAnOrdinaryStep) {
  pacer_->runFrame();
  onWait_ = [this] {
    advance(0.4);
    int id = 0;
    float x = 100, y = 100;
    GLView::shared()->handleTouchesBegin(1, &id, &x, &y);
    onWait_ = nullptr;
  };
  pacer_->waitForNextFrame();
  EXPECT_TRUE(pacer_->runFrame());
  EXPECT_NEAR(pacer_->lastIdleTime(), 0.4 - kFrame, 1e-6);
  EXPECT_NEAR(pacer_->lastStep(), kFrame, 1e-6);
  EXPECT_NEAR(layer_->sprite->getPosition().x, 1.0f, 1e-4f);
  EXPECT_TRUE(pacer_->isMoving());
}

TEST_F(FramePacerTest, InputArrivingFasterThanFramesDoesNotSpeedThemUp) {
  pacer_->runFrame();
  // Every wait is cut short at once by an event.
  onWait_ = [] {};
  pacer_->waitForNextFrame();
  ASSERT_EQ(sleeps_.size(), 1u);
  EXPECT_NEAR(sleeps_[0], kFrame, 1e-6);
}

}  // namespace
