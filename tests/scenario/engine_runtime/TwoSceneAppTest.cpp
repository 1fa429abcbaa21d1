// A small two-scene application driven through the real frame loop on a letterboxed 540x960 view:
// launch, a menu tap that replaces the scene, a toggle, timed actions, and the back key ending the app.
#include <gtest/gtest.h>

#include <memory>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/AutoreleasePool.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeypadDispatcher.h"
#include "nodes/Label.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "render/NullRenderer.h"

using namespace engine;

namespace {

// Runs a title scene and a game scene through the real director loop, one fixed 1/60 s step at a
// time. Taps enter as view pixels, pass through the letterbox mapping to the menu items, and the
// play callback swaps the scenes. Both scenes report into a shared Journal, which the test reads
// between frames. The director is a shared object, so the fixture resets it before and after the
// test.
constexpr float kStep = 1.0f / 60.0f;

struct Journal {
  int playPressed = 0;
  int toggles = 0;
  // -1 means not fired yet; the wait loop in the test runs on that.
  int timerFiredAtFrame = -1;
  bool titleGone = false;
};

class TitleScene : public Scene {
 public:
  static TitleScene* create(Journal* journal) {
    TitleScene* s = createAutoreleased<TitleScene>();
    // Set before build(), which copies the pointer into the menu callbacks.
    s->journal = journal;
    s->build();
    return s;
  }
  ~TitleScene() override {
    // Written from the destructor, so the flag proves that the replaced scene was really freed,
    // not just hidden.
    if (journal) journal->titleGone = true;
  }
  void build();
  Journal* journal = nullptr;
  MenuItemToggle* sound = nullptr;
};

class GameLayer : public Layer {
 public:
  static GameLayer* create(Journal* journal) {
    GameLayer* l = createAutoreleased<GameLayer>();
    l->journal = journal;
    l->setKeypadEnabled(true);
    return l;
  }
  void onEnter() override {
    Layer::onEnter();
    // Taken on entry, so the recorded number counts frames of this layer's life and not those
    // spent on the title.
    const uint64_t start = Director::shared().getTotalFrames();
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this, start] {
                                 journal->timerFiredAtFrame =
                                     static_cast<int>(Director::shared().getTotalFrames() - start);
                               })));
  }
  void keyBackClicked() override { Director::shared().end(); }
  Journal* journal = nullptr;
};

void TitleScene::build() {
  addChild(LayerColor::create(Color4B(20, 20, 60, 255)), -1);
  Label* title = Label::create("Fizzlet", "Helvetica-BoldOblique", 40);
  title->setPosition(240, 600);
  addChild(title);
  // The callbacks capture this copy and not the scene, so the play callback does not depend on the
  // scene it is replacing.
  Journal* j = journal;
  MenuItemSprite* play =
      MenuItemSprite::create(LayerColor::create(Color4B(255, 255, 255, 255), 160, 60),
                             LayerColor::create(Color4B(200, 200, 200, 255), 160, 60), [j](RefObject*) {
                               ++j->playPressed;
                               Scene* game = Scene::create();
                               game->addChild(GameLayer::create(j));
                               Director::shared().replaceScene(game);
                             });
  // Item positions count from the middle of the 480x800 design, (240, 400), so y is 400 - 100 =
  // 300.
  play->setPosition(0, -100);  // design (240, 300)
  sound = MenuItemToggle::createWithCallback(
      [j](RefObject*) { ++j->toggles; },
      MenuItemSprite::create(LayerColor::create(Color4B(0, 255, 0, 255), 50, 50), nullptr),
      MenuItemSprite::create(LayerColor::create(Color4B(255, 0, 0, 255), 50, 50), nullptr));
  sound->setPosition(200, 350);  // design (440, 750)
  addChild(Menu::create(play, sound, nullptr));
}

class TwoSceneApp : public Application {
 public:
  explicit TwoSceneApp(Journal* journal) : journal_(journal) {}
  bool applicationDidFinishLaunching() override {
    GLView* view = GLView::shared();
    view->setFrameSize(540, 960);
    // ShowAll takes the smaller of 540 / 480 = 1.125 and 960 / 800 = 1.2. The design is then 900
    // pixels high, leaving bars of 30 at the top and bottom.
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::ShowAll);
    Director::shared().setView(view);
    Director::shared().runWithScene(TitleScene::create(journal_));
    return true;
  }

 private:
  Journal* journal_;
};

class TwoSceneAppTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::shared().reset(); }
  void TearDown() override {
    Director::shared().reset();
    // Drained after the reset, once the director has let go of its scene.
    AutoreleasePool::current().drain();
  }
  // A tap at a design point, sent in view pixels of the letterboxed 540x960 frame.
  void tapDesign(float x, float y) {
    int id = 0;
    // View pixels count y from the top, so it is flipped after scaling and adding the bar: design
    // (240, 300) becomes (270, 592.5).
    float px = x * 1.125f, py = 960 - (y * 1.125f + 30);
    GLView::shared()->handleTouchesBegin(1, &id, &px, &py);
    // The press and the release each get a frame of their own, so a tap costs two frames and its
    // effects are visible on return.
    Director::shared().mainLoop(kStep);
    GLView::shared()->handleTouchesEnd(1, &id, &px, &py);
    Director::shared().mainLoop(kStep);
  }
};

}  // namespace

TEST_F(TwoSceneAppTest, MenuTapsReplaceTheSceneTimedActionsLandOnTheirFrameAndBackEnds) {
  Journal journal;
  TwoSceneApp app(&journal);
  ASSERT_TRUE(app.run());
  ASSERT_EQ(Application::shared(), &app);
  Director& director = Director::shared();
  director.mainLoop(kStep);
  auto* title = dynamic_cast<TitleScene*>(director.getRunningScene());
  ASSERT_NE(title, nullptr);
  EXPECT_GT(director.getRenderer()->quadsThisFrame(), 3u);

  // The sound toggle flips between its two items and reports each press.
  tapDesign(440, 750);
  EXPECT_EQ(title->sound->getSelectedIndex(), 1u);
  tapDesign(440, 750);
  EXPECT_EQ(title->sound->getSelectedIndex(), 0u);
  EXPECT_EQ(journal.toggles, 2);

  // Just outside the play button (its top edge is at design y 330): nothing.
  tapDesign(240, 335);
  EXPECT_EQ(journal.playPressed, 0);
  tapDesign(240, 300);
  EXPECT_EQ(journal.playPressed, 1);
  EXPECT_NE(director.getRunningScene(), nullptr);
  // A null cast means that the running scene is no longer the title.
  EXPECT_EQ(dynamic_cast<TitleScene*>(director.getRunningScene()), nullptr);
  EXPECT_TRUE(journal.titleGone);

  // The game layer's 2-second delay ends on the 120th frame after it entered.
  for (int i = 0; i < 130 && journal.timerFiredAtFrame < 0; ++i) director.mainLoop(kStep);
  EXPECT_NEAR(journal.timerFiredAtFrame, 120, 1);

  director.getKeypadDispatcher()->queueBackKey();
  // Queuing alone changes nothing: the key reaches the layer during the next frame, and its
  // handler ends the director.
  EXPECT_FALSE(director.isEnded());
  director.mainLoop(kStep);
  EXPECT_TRUE(director.isEnded());
}
