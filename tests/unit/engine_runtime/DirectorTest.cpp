// Director: the order of work within a frame, scene replacement, the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "actions/InstantActions.h"
#include "base/MainThreadQueue.h"
#include "core/KeypadDispatcher.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {

// LoggingLayer writes through this without a null check, so a test must set it before a frame that
// brings a layer touches or updates. The back key test does neither and leaves it null.
std::vector<std::string>* g_log = nullptr;

// Touches and updates go to the shared log because their order matters; back keys are counted per
// layer because there the question is which layer got them.
class LoggingLayer : public Layer {
 public:
  static LoggingLayer* create() { return createAutoreleased<LoggingLayer>(); }
  void touchesBegan(const std::vector<Touch*>&) override { g_log->push_back("touch"); }
  void update(float) override { g_log->push_back("update"); }
  void keyBackClicked() override { ++backs; }
  int backs = 0;
};

// Records its life cycle in a record that outlives it.
struct Life {
  // Counts rather than flags, so that a second entry into the same scene shows as 2.
  int entered = 0, exited = 0, cleaned = 0;
  bool destroyed = false;
};

class TrackedScene : public Scene {
 public:
  // The record is set right after creation because the destructor and the life cycle methods use
  // it unchecked. It must outlive the scene.
  static TrackedScene* create(Life* life) {
    TrackedScene* s = createAutoreleased<TrackedScene>();
    s->life = life;
    return s;
  }
  ~TrackedScene() override { life->destroyed = true; }
  // Each of these overrides runs the base step first and counts afterwards, so a count means that
  // the step has finished.
  void onEnter() override {
    Scene::onEnter();
    ++life->entered;
  }
  void onExit() override {
    Scene::onExit();
    ++life->exited;
  }
  void cleanup() override {
    Scene::cleanup();
    ++life->cleaned;
  }
  Life* life = nullptr;
};

}  // namespace

// The scenes' records belong to the fixture: the scene still running at the end of a test exits in
// TearDown, after the test body's own variables are gone.
class DirectorTest : public RuntimeTest {
 protected:
  Life first_, second_;
};

TEST_F(DirectorTest, AFrameRunsQueuedTasksThenTouchesThenActionsThenUpdatesThenDrainsThePool) {
  std::vector<std::string> log;
  g_log = &log;
  Scene* scene = runScene();
  LoggingLayer* layer = LoggingLayer::create();
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  // Nothing is queued or scheduled yet, so the log stays empty and the next frame is the one under
  // test.
  frame();

  // Created after the last frame, so the coming frame's pool drain is the one that drops its
  // reference: 2 with the retain below, 1 after the drain. The retain keeps the node alive for
  // that second check.
  Node* autoreleased = Node::create();
  autoreleased->retain();
  // The four kinds of work are set up in the reverse of the expected order: update, action, touch,
  // task. The log can therefore only match if the frame itself puts them in order.
  layer->scheduleUpdate();
  layer->runAction(CallFunc::create([&] {
    log.push_back("action");
    EXPECT_EQ(autoreleased->getReferenceCount(), 2u) << "the pool drains only at the end of the frame";
  }));
  touchDown(1, 10, 10);
  MainThreadQueue::shared().post([&] { log.push_back("task"); });
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"task", "touch", "action", "update"}));
  EXPECT_EQ(autoreleased->getReferenceCount(), 1u);
  autoreleased->release();
  // The layer's update is still scheduled and logs once more in this last frame, so g_log is
  // cleared only after it.
  touchUp(1, 10, 10);
  frame();
  g_log = nullptr;
}

TEST_F(DirectorTest, ReplacingExitsAndCleansTheOldSceneAndEntersTheNewOneInTheNextFrame) {
  Life& oldLife = first_;
  Life& newLife = second_;
  TrackedScene* old = TrackedScene::create(&oldLife);
  Director::shared().runWithScene(old);
  EXPECT_EQ(oldLife.entered, 1);
  int ticks = 0;
  // The tick count tells which frames still updated the old scene: 1 after the first frame, 2
  // after the frame of the change, and still 2 one frame later.
  old->schedule([&](float) { ++ticks; }, "tick");
  frame();
  EXPECT_EQ(ticks, 1);

  TrackedScene* next = TrackedScene::create(&newLife);
  // The red value 9 marks the quad as the new scene's; it is the only thing drawn in that frame.
  next->addChild(LayerColor::create(Color4B(9, 0, 0, 255), 10, 10));
  Director::shared().replaceScene(next);
  EXPECT_EQ(Director::shared().getRunningScene(), old) << "the change waits for the frame";
  EXPECT_EQ(newLife.entered, 0);
  frame();
  EXPECT_EQ(Director::shared().getRunningScene(), next);
  EXPECT_EQ(ticks, 2) << "the old scene's updates ran in that frame, before the change";
  EXPECT_EQ(oldLife.exited, 1);
  EXPECT_EQ(oldLife.cleaned, 1);
  EXPECT_EQ(newLife.entered, 1);
  ASSERT_EQ(renderer_->entries.size(), 1u) << "the new scene is drawn in the frame it enters";
  EXPECT_EQ(renderer_->entries[0].quad.bl.color.r, 9);
  EXPECT_TRUE(oldLife.destroyed) << "nobody else holds the old scene";
  EXPECT_FALSE(newLife.destroyed);
  frame();
  EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, AScenesCallBackSurvivesReplacingItsOwnScene) {
  Life& firstLife = first_;
  Life& secondLife = second_;
  TrackedScene* first = TrackedScene::create(&firstLife);
  Director::shared().runWithScene(first);
  frame();
  int after = 0;
  // With a delay of 0 the callback runs in the very next frame, in the middle of the old scene's
  // own update.
  first->scheduleOnce(
      [&](float) {
        Director::shared().replaceScene(TrackedScene::create(&secondLife));
        // Still here: the director keeps the old scene until the replacement step.
        EXPECT_FALSE(firstLife.destroyed);
        // Reads through the old scene after the replacement was asked for: entered once, no
        // children, plus 1 makes 2. A callback that never ran would leave 0.
        after = first->life->entered + static_cast<int>(first->getChildrenCount()) + 1;
      },
      "leave", 0);
  frame();
  EXPECT_EQ(after, 2);
  EXPECT_TRUE(firstLife.destroyed);

  // Replacing the running scene with itself exits, cleans and enters it again.
  Scene* second = Director::shared().getRunningScene();
  // The lambda holds the local pointer by reference, which works because it runs inside the
  // frame() below, before this function returns.
  second->scheduleOnce([&](float) { Director::shared().replaceScene(second); }, "again", 0);
  frame();
  EXPECT_FALSE(secondLife.destroyed);
  EXPECT_EQ(secondLife.exited, 1);
  EXPECT_EQ(secondLife.cleaned, 1);
  // Once when it replaced the first scene and once more when it replaced itself.
  EXPECT_EQ(secondLife.entered, 2);
  EXPECT_TRUE(second->isRunning());
}

TEST_F(DirectorTest, TheBackKeyReachesEachRunningLayerThatAskedForItOnce) {
  Scene* scene = runScene();
  LoggingLayer* game = LoggingLayer::create();
  LoggingLayer* dialog = LoggingLayer::create();
  // This layer is on stage but never asks for keys, and the next one asks but is never on stage.
  // Neither may get a key, so both conditions are needed.
  LoggingLayer* deaf = LoggingLayer::create();
  LoggingLayer* offstage = LoggingLayer::create();
  offstage->retain();  // never added: kept by the test
  dialog->retain();    // read after it leaves the scene
  game->setKeypadEnabled(true);
  dialog->setKeypadEnabled(true);
  game->setKeypadEnabled(true);  // twice: still once
  offstage->setKeypadEnabled(true);
  scene->addChild(game);
  scene->addChild(dialog);
  scene->addChild(deaf);
  KeypadDispatcher* keys = Director::shared().getKeypadDispatcher();
  keys->queueBackKey();
  EXPECT_EQ(game->backs, 0) << "keys wait for the frame";
  frame();
  EXPECT_EQ(game->backs, 1);
  EXPECT_EQ(dialog->backs, 1);
  EXPECT_EQ(deaf->backs, 0);
  EXPECT_EQ(offstage->backs, 0);

  // Leaving the scene is enough to stop the keys: dialog never turns its keypad off, yet its count
  // stays at 1 while game goes on to 2.
  dialog->removeFromParent();
  keys->queueBackKey();
  frame();
  EXPECT_EQ(game->backs, 2);
  EXPECT_EQ(dialog->backs, 1);
  EXPECT_EQ(offstage->backs, 0);
  // These match the two retains above.
  dialog->release();
  offstage->release();
}
