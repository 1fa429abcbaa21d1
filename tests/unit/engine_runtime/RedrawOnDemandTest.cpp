// Drawing only when something changed: which frames draw, and when the director says the next is due.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "base/MainThreadQueue.h"
#include "core/KeypadDispatcher.h"
#include "core/Scheduler.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {

// Follows two answers of the director: whether the last frame was drawn and how soon the next one
// is due. The fixture switches to drawing on demand and uses up the first picture, so each test
// starts from a still scene and sees the effect of its own changes. A test typically makes a
// change, reads due() and then runs frame(). Time can also pass through advanceIdleTime, which
// moves timers and actions on without running a frame.
class CountingLayer : public Layer {
 public:
  static CountingLayer* create() { return createAutoreleased<CountingLayer>(); }
  void update(float) override { ++updates; }
  int updates = 0;
};

class RedrawOnDemandTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Set after the base SetUp, which resets the director.
    Director::shared().setRedrawOnlyWhenChanged(true);
    Scene* scene = Scene::create();
    layer_ = CountingLayer::create();
    scene->addChild(layer_);
    Director::shared().runWithScene(scene);
    frame();  // the first picture
  }
  // Hides the fixture's plain frame() and reports whether this pass through the main loop drew.
  bool frame(float dt = kStep) {
    Director::shared().mainLoop(dt);
    return Director::shared().wasFrameDrawn();
  }
  // Seconds until the next frame is wanted: 0 means at once, a negative value that nothing is
  // waiting for one.
  double due() const { return Director::shared().getNextFrameDelay(); }
  // A sprite added to the layer: a new child is due at once and drawn in the next frame.
  Sprite* addDrawnSprite() {
    Sprite* sprite = Sprite::create();
    layer_->addChild(sprite);
    EXPECT_EQ(due(), 0) << "a new child is drawn";
    EXPECT_TRUE(frame());
    return sprite;
  }
  // A slow turn that asks for a frame only every 0.1 s, run on the sprite.
  static void runSlowTurn(Sprite* sprite) {
    // 360 degrees in 40 s is 9 degrees a second; the idle time test computes its expected angle
    // from this.
    Action* turning = RepeatForever::create(RotateBy::create(40, 360));
    turning->setFrameInterval(0.1);
    sprite->runAction(turning);
  }
  CountingLayer* layer_ = nullptr;
};

TEST_F(RedrawOnDemandTest, AStillSceneDrawsOnceAndThenWaitsForInput) {
  EXPECT_FALSE(frame());
  // Five seconds going by are no reason to draw when nothing in the scene moves.
  EXPECT_FALSE(frame(5.0f));
  EXPECT_LT(due(), 0);
  // Off again (a host that always presents): every frame draws.
  Director::shared().setRedrawOnlyWhenChanged(false);
  EXPECT_TRUE(frame());
}

TEST_F(RedrawOnDemandTest, EverySourceOfChangeDrawsTheNextFrameAndOnlyThatOne) {
  // The task is empty and the touch begins and ends before the frame, so neither leaves anything
  // that would need a second frame. The new frame size differs from the 480x800 of SetUp, which
  // makes it a real change.
  const std::vector<std::pair<std::string, std::function<void()>>> sources = {
      {"posted task", [] { MainThreadQueue::shared().post([] {}); }},
      {"touch",
       [] {
         int id = 0;
         float x = 10, y = 10;
         GLView::shared()->handleTouchesBegin(1, &id, &x, &y);
         GLView::shared()->handleTouchesEnd(1, &id, &x, &y);
       }},
      {"back key", [] { Director::shared().getKeypadDispatcher()->queueBackKey(); }},
      {"host call outside the loop", [] { Director::shared().setNeedsRedraw(); }},
      {"resized frame", [] { GLView::shared()->setFrameSize(600, 800); }},
      {"scene change", [] { Director::shared().replaceScene(Scene::create()); }},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.first);
    source.second();
    EXPECT_EQ(due(), 0);
    EXPECT_TRUE(frame());
    // One change pays for one frame; a request that stayed set would draw here again.
    EXPECT_FALSE(frame());
  }
}

TEST_F(RedrawOnDemandTest, ActionsAndUpdatesDrawEveryFrameWhileTheyRun) {
  Sprite* sprite = addDrawnSprite();
  // 0.05 s is three steps of 1/60 s, hence the three drawn frames.
  sprite->runAction(MoveBy::create(0.05f, Point(30, 0)));
  EXPECT_DOUBLE_EQ(due(), 1.0 / 60.0);
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame());  // the last step
  EXPECT_FALSE(frame());

  // A scheduled update asks for every frame by itself, although this layer's update touches no
  // node.
  layer_->scheduleUpdate();
  EXPECT_DOUBLE_EQ(due(), 1.0 / 60.0);
  EXPECT_TRUE(frame());
  layer_->unscheduleUpdate();
  EXPECT_FALSE(frame());
  EXPECT_LT(due(), 0);
}

TEST_F(RedrawOnDemandTest, APauseInASequenceNeedsNoFramesUntilItsEnd) {
  Sprite* sprite = addDrawnSprite();
  sprite->runAction(
      Sequence::create(MoveBy::create(0.05f, Point(3, 0)), DelayTime::create(2), MoveBy::create(0.05f, Point(3, 0))));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame()) << "moving, frame " << i;
  // The third step finished the move at x = 3, so the whole pause lies ahead.
  EXPECT_NEAR(due(), 2.0, 1e-4);
  EXPECT_FALSE(frame()) << "a step within the pause draws nothing";
  EXPECT_NEAR(due(), 2.0 - kStep, 1e-4);
  // One step of the pause has gone already; this leaves exactly one more, so the next frame ends
  // it.
  Director::shared().advanceIdleTime(2.0f - 2 * kStep);
  EXPECT_TRUE(frame()) << "the step that ends the pause starts the move";
  EXPECT_DOUBLE_EQ(due(), 1.0 / 60.0);
  EXPECT_TRUE(frame());
  // The first move brought 3, and one of the second move's three steps adds 1, giving 4.
  EXPECT_NEAR(sprite->getPositionX(), 3.0f + 3.0f / 3, 1e-3f);
}

// A timer only watches, unless it changes a node: then the frame in which it fired shows the change.
TEST_F(RedrawOnDemandTest, AChangeMadeInATimersCallBackIsDrawnInTheSameFrame) {
  Sprite* sprite = addDrawnSprite();
  int calls = 0;
  sprite->schedule(
      [sprite, &calls](float) {
        if (++calls == 3) sprite->setPositionX(40);
      },
      "watch", 0.1f);
  for (int i = 0; i < 30; ++i) {
    // calls stays at 3 for several frames after the third call; comparing with the earlier value
    // picks out the one frame in which it got there.
    const int before = calls;
    const bool drawn = frame();
    EXPECT_EQ(drawn, before < 3 && calls == 3) << "frame " << i << ", calls " << calls;
  }
  // 30 frames of 1/60 s are 0.5 s, enough for five calls 0.1 s apart.
  EXPECT_EQ(calls, 5);

  // The same through a task posted from outside the frame loop that changes a node.
  MainThreadQueue::shared().post([sprite] { sprite->setOpacity(10); });
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());
}

TEST_F(RedrawOnDemandTest, ABlendFunctionChangeIsDrawnAndTheSameOneIsNot) {
  Sprite* sprite = Sprite::create();
  LayerColor* colour = LayerColor::create(Color4B(10, 20, 30, 255));
  Texture2D* texture =
      Texture2D::createWithImage(Image::createWithPremultipliedRGBA(1, 1, std::vector<uint8_t>(4, 255)), "dot");
  // The batch holds no sprites, and a change of its blend function still counts as a change to the
  // picture.
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
  ASSERT_NE(batch, nullptr);
  for (Node* node : std::initializer_list<Node*>{sprite, colour, batch}) layer_->addChild(node);
  // Uses up the redraw caused by adding the nodes, so that what follows is due to the blend
  // functions alone.
  EXPECT_TRUE(frame());
  const std::vector<std::pair<std::string, std::function<void(const BlendFunc&)>>> nodes = {
      {"sprite", [sprite](const BlendFunc& b) { sprite->setBlendFunc(b); }},
      {"colour layer", [colour](const BlendFunc& b) { colour->setBlendFunc(b); }},
      {"sprite batch", [batch](const BlendFunc& b) { batch->setBlendFunc(b); }},
  };
  for (const auto& node : nodes) {
    SCOPED_TRACE(node.first);
    node.second(kBlendAdditive);
    EXPECT_EQ(due(), 0);
    EXPECT_TRUE(frame());
    node.second(kBlendAdditive);
    EXPECT_FALSE(frame()) << "the same blend function again";
  }
}

TEST_F(RedrawOnDemandTest, TheNextFrameIsDueAtTheRateTheSlowestNeedAllows) {
  Sprite* sprite = addDrawnSprite();
  runSlowTurn(sprite);
  EXPECT_DOUBLE_EQ(due(), 0.1);
  // Anything faster running beside it sets the pace.
  Action* move = MoveBy::create(1, Point(1, 0));
  sprite->runAction(move);
  // The shortest wait wins: 1/60 s for the move against 0.1 s for the turn.
  EXPECT_DOUBLE_EQ(due(), 1.0 / 60.0);
  sprite->stopAction(move);
  EXPECT_DOUBLE_EQ(due(), 0.1);
  // A paused node asks for nothing.
  sprite->pauseSchedulerAndActions();
  EXPECT_LT(due(), 0);
  sprite->resumeSchedulerAndActions();

  // A timer is due when its time is up, not before.
  sprite->stopAllActions();
  sprite->scheduleOnce([](float) {}, "later", 2.5f);
  EXPECT_NEAR(due(), 2.5, 1e-6);
  Director::shared().advanceIdleTime(2.0f);
  // Idle time counts towards the timer: 2.5 - 2.0 = 0.5 s remain.
  EXPECT_NEAR(due(), 0.5, 1e-6);
}

TEST_F(RedrawOnDemandTest, IdleTimeRunsTimersAndDecorationsAndTheNextFrameShowsWhatTheyDid) {
  Sprite* sprite = addDrawnSprite();
  runSlowTurn(sprite);
  bool fired = false;
  sprite->scheduleOnce([&fired](float) { fired = true; }, "later", 0.3f);
  Director::shared().advanceIdleTime(0.3f);
  EXPECT_TRUE(fired);
  // 0.3 s at 9 degrees a second is 2.7 degrees, reached without a frame.
  EXPECT_NEAR(sprite->getRotation(), 2.7f, 1e-4f);
  EXPECT_EQ(due(), 0);
  // A step of zero length adds no movement of its own: it is drawn for what the idle time changed.
  EXPECT_TRUE(frame(0.0f));
}

}  // namespace
