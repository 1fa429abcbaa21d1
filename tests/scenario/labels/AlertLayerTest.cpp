// The alert dialog over a live scene: building, fades, ignored calls, buttons, outside touches, blocking.
#include <string>
#include <utility>
#include <vector>

#include "AppSetting.h"
#include "DataSource.h"
#include "GameSound.h"
#include "LabelsFixture.h"
#include "ZVAlertLayer.h"
#include "ZVAlertLayerDelegate.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "core/TouchDispatcher.h"
#include "nodes/Label.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace labels_test {
namespace {

// Plays frames and touches on a harness and reads back three kinds of evidence: the calls the
// delegate stored, the effects played, and counters in the scene below that must stay at zero
// while the dialog is up. SetUp builds the scene for each test; showAlert puts a dialog on it and
// returns with the fade-in just begun, so a test advances kFadeDuration before the buttons answer.
// A press or an accepted outside touch starts the fade-out, after which the dialog leaves its
// parent. The counters and the stored calls run on through a test's loops.
struct RecordingDelegate : ZVAlertLayerDelegate {
  void alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int index) override { calls.push_back({alert, index}); }
  std::vector<std::pair<ZVAlertLayer*, int>> calls;
};

// Counts what reaches the scene below: a targeted and a standard handler at ordinary priorities.
class CountingLayer : public Layer {
 public:
  // One class serves both kinds of handler: OneByOne touches arrive in touchBegan, AllAtOnce
  // touches in touchesBegan, and both add to the same count.
  static CountingLayer* create(bool targeted) {
    CountingLayer* layer = createAutoreleased<CountingLayer>();
    layer->setTouchMode(targeted ? TouchMode::OneByOne : TouchMode::AllAtOnce);
    layer->setTouchEnabled(true);
    return layer;
  }
  // Returning true claims the touch, as a real targeted layer would.
  bool touchBegan(Touch*) override {
    ++touches;
    return true;
  }
  // A batch adds its size, so the count is of fingers and not of calls: two fingers landing
  // together add 2.
  void touchesBegan(const std::vector<Touch*>& all) override { touches += static_cast<int>(all.size()); }
  int touches = 0;
};

class AlertLayerTest : public LabelsFixture {
 protected:
  void SetUp() override {
    LabelsFixture::SetUp();
    // With sound off, a count of no button sounds would prove nothing.
    DataSource::sharedDataSource()->getAppSetting()->setIsSoundOn(true);
    win = Director::shared().getWinSize();
    root = Layer::create();
    // A scene button covering the whole window, as a scene's menu below the dialog.
    MenuItem* sceneButton = MenuItem::create([this](RefObject*) { ++scenePresses; });
    sceneButton->setContentSize(win);
    sceneButton->setPosition(Point(win.width / 2, win.height / 2));
    root->addChild(Menu::create(sceneButton, nullptr));
    // With the button's menu these make three ways for a touch to leak past the dialog, each with
    // its own counter.
    targeted = CountingLayer::create(true);
    standard = CountingLayer::create(false);
    root->addChild(targeted);
    root->addChild(standard);
    harness.runWithNode(root);
  }

  // The caller must advance kFadeDuration before pressing anything, since input during the fade-in
  // is ignored. A test that needs two dialogs told apart passes its own tag.
  ZVAlertLayer* showAlert(int tag = ZVAlertLayer::kDefaultTag) {
    ZVAlertLayer* alert = ZVAlertLayer::create("Start a new game?");
    EXPECT_NE(alert, nullptr);
    alert->setDelegate(&delegate);
    alert->showInNode(root, tag);
    return alert;
  }

  // Works in the node's own space first (a 100 by 40 node gives 50, 20) and then converts, so it
  // holds for buttons nested in the menu and the picture.
  static Point centreOf(Node* node) {
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Point(s.width / 2, s.height / 2));
  }

  // Counts from a moment taken with harness.now(), so sounds of earlier rounds stay out. The name
  // is searched for within the path, so a folder or an extension around it does not matter.
  size_t buttonSounds(float since) const {
    size_t n = 0;
    for (const auto& c : harness.effectsSince(since))
      if (c.call.file.find(GameSound::effectFile(kGameSoundEffectButton)) != std::string::npos) ++n;
    return n;
  }

  // The counters are never reset, so one call at the end covers the whole test so far. Call it
  // before any touch that is meant for the scene.
  void expectNothingReachedTheScene() const {
    EXPECT_EQ(scenePresses, 0);
    EXPECT_EQ(targeted->touches, 0);
    EXPECT_EQ(standard->touches, 0);
  }

  Size win;
  // These plain pointers hold no reference: the nodes are autoreleased and live on through the
  // tree under root.
  Layer* root = nullptr;
  CountingLayer* targeted = nullptr;
  CountingLayer* standard = nullptr;
  int scenePresses = 0;
  RecordingDelegate delegate;
};

TEST_F(AlertLayerTest, BuildsTheShadowPictureMessageAndButtons) {
  ZVAlertLayer* alert = showAlert();
  // The opacities below are the final ones, reached only when the fade-in has run its full length.
  harness.advance(ZVAlertLayer::kFadeDuration);
  ASSERT_EQ(root->getChildByTag(ZVAlertLayer::kDefaultTag), alert);
  EXPECT_EQ(alert->getZOrder(), ZVAlertLayer::kZOrder);

  LayerColor* shadow = alert->getShadow();
  EXPECT_EQ(shadow->getContentSize(), win);
  EXPECT_EQ(shadow->getColor(), Color3B(0, 0, 0));
  EXPECT_EQ(shadow->getOpacity(), 128);
  // Below zero, so the shadow is drawn behind the picture, which is a child of the same dialog.
  EXPECT_EQ(shadow->getZOrder(), -1);

  Sprite* bg = alert->getBackground();
  EXPECT_TRUE(bg->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName("MainMenu/AlertBG.png")));
  EXPECT_EQ(bg->getPosition(), Point(win.width / 2, win.height / 2));
  EXPECT_EQ(bg->getOpacity(), 255);
  const Size bs = bg->getContentSize();

  Label* message = alert->getMessageLabel();
  EXPECT_EQ(message->getString(), "Start a new game?");
  EXPECT_EQ(message->getParent(), bg);
  // Anchored at the middle of its top edge, the text hangs down from a point 38 below the
  // picture's top.
  EXPECT_EQ(message->getAnchorPoint(), Point(0.5f, 1));
  EXPECT_EQ(message->getPosition(), Point(bs.width / 2, bs.height - 38));
  // The box is 270 wide and ends 10 points above the buttons (it would reach below their top at 140).
  const float buttonsTop = 70 + alert->getCancelItem()->getContentSize().height / 2;
  // With a picture 250 high and buttons 50 high, for example, the buttons' top is 70 + 25 = 95 and
  // the box is 250 - 38 - 95 - 10 = 107 high.
  EXPECT_EQ(message->getDimensions(), Size(270, bs.height - 38 - buttonsTop - 10));
  EXPECT_LT(message->getDimensions().height, 140);
  EXPECT_FLOAT_EQ(message->getFontSize(), 22);
  EXPECT_EQ(message->getOpacity(), 255);

  EXPECT_EQ(alert->getMenu()->getHandlerPriority(), ZVAlertLayer::kMenuTouchPriority);
  EXPECT_EQ(alert->getMenu()->getParent(), bg);
  const struct {
    MenuItemSprite* item;
    int tag;
    float dx;
    const char* frame;
  } buttons[] = {{alert->getCancelItem(), 0, -80, "MainMenu/AlertCancel_En.png"},
                 {alert->getDoneItem(), 1, 80, "MainMenu/AlertDone_En.png"}};
  // The two buttons mirror each other, 80 to either side of the middle. Each uses one frame for
  // both states; the pressed look is only a half-grey tint.
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.frame);
    EXPECT_EQ(b.item->getTag(), b.tag);
    EXPECT_EQ(b.item->getPosition(), Point(bs.width / 2 + b.dx, 70));
    EXPECT_EQ(b.item->getOpacity(), 255);
    auto* normal = dynamic_cast<Sprite*>(b.item->getNormalImage());
    auto* pressed = dynamic_cast<Sprite*>(b.item->getSelectedImage());
    // Stops here if either image is not a sprite, because the lines below use both pointers.
    ASSERT_TRUE(normal && pressed);
    EXPECT_TRUE(normal->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName(b.frame)));
    EXPECT_TRUE(pressed->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName(b.frame)));
    EXPECT_EQ(pressed->getColor(), Color3B(128, 128, 128));
  }
  EXPECT_TRUE(Director::shared().getTouchDispatcher()->hasDelegate(static_cast<TargetedTouchDelegate*>(alert)));
}

TEST_F(AlertLayerTest, ChineseButtonsUseTheChinesePictures) {
  // Set before the dialog is created: this one is never shown, so its pictures must be chosen
  // while it is built.
  Application::setCurrentLanguage(kLanguageChinese);
  ZVAlertLayer* alert = ZVAlertLayer::create("开始新游戏?");
  ASSERT_NE(alert, nullptr);
  auto* cancel = dynamic_cast<Sprite*>(alert->getCancelItem()->getNormalImage());
  auto* done = dynamic_cast<Sprite*>(alert->getDoneItem()->getNormalImage());
  EXPECT_TRUE(cancel->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName("MainMenu/AlertCancel_Zh.png")));
  EXPECT_TRUE(done->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName("MainMenu/AlertDone_Zh.png")));
}

// A notice asks nothing: one OK button in the middle, which reports done, and fades like a question.
TEST_F(AlertLayerTest, NoticeHasOneOkButtonInTheMiddle) {
  for (LanguageType language : {kLanguageEnglish, kLanguageChinese}) {
    Application::setCurrentLanguage(language);
    SCOPED_TRACE(language == kLanguageChinese ? "Chinese" : "English");
    delegate.calls.clear();
    ZVAlertLayer* notice = ZVAlertLayer::createNotice("Your progress could not be saved.");
    ASSERT_NE(notice, nullptr);
    // A notice has no cancel item at all, so code that handles both kinds of dialog must expect
    // null here.
    EXPECT_EQ(notice->getCancelItem(), nullptr);
    ASSERT_EQ(notice->getMenu()->getChildrenCount(), 1u);
    const Size bs = notice->getBackground()->getContentSize();
    EXPECT_EQ(notice->getDoneItem()->getPosition(), Point(bs.width / 2, 70));
    auto* ok = dynamic_cast<Sprite*>(notice->getDoneItem()->getNormalImage());
    const char* frame = language == kLanguageChinese ? "MainMenu/AlertDone_Zh.png" : "MainMenu/AlertDone_En.png";
    EXPECT_TRUE(ok->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName(frame)));
    notice->setDelegate(&delegate);
    notice->showInNode(root);
    harness.advance(ZVAlertLayer::kFadeDuration);
    harness.touch(centreOf(notice->getDoneItem()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].second, ZVAlertLayer::kDoneIndex);
    // The fade-out starts with the press; the extra 0.05 puts the check clearly past its end. The
    // notice must be gone before the next language shows its own under the same root.
    harness.advance(ZVAlertLayer::kFadeDuration + 0.05f);
    EXPECT_EQ(root->getChildByTag(ZVAlertLayer::kDefaultTag), nullptr);
    expectNothingReachedTheScene();
  }
}

TEST_F(AlertLayerTest, CallsDuringTheFadeInAreIgnored) {
  ZVAlertLayer* alert = showAlert();
  // getIsShow means "fading in", not "visible": it is true here at opacity 0 and false at the end
  // of the test, when the dialog is fully shown.
  EXPECT_TRUE(alert->getIsShow());
  EXPECT_EQ(alert->getBackground()->getOpacity(), 0);
  EXPECT_EQ(alert->getShadow()->getOpacity(), 0);
  harness.frames(10);
  const float start = harness.now();

  alert->dismiss();
  EXPECT_FALSE(alert->getIsDismiss());
  // A different tag makes a wrongly accepted second show visible, as a child found under 99.
  alert->showInNode(root, 99);
  EXPECT_EQ(root->getChildByTag(99), nullptr);
  harness.touch(centreOf(alert->getDoneItem()));
  harness.touch(Point(3, 3));  // outside the picture
  // Called directly, this goes round the menu and its enabled state, so the dialog's own check has
  // to refuse the press.
  alert->buttonAction(alert->getCancelItem());
  EXPECT_TRUE(delegate.calls.empty());
  EXPECT_EQ(buttonSounds(start), 0u);
  EXPECT_EQ(root->getChildByTag(ZVAlertLayer::kDefaultTag), alert);
  expectNothingReachedTheScene();

  // The 12 steps taken off are those already spent, ten frames and one for each of the two
  // touches, so the clock stops at the end of the fade-in.
  harness.advance(ZVAlertLayer::kFadeDuration - 12 * ScenarioHarness::kStep);
  EXPECT_FALSE(alert->getIsShow());
  EXPECT_FALSE(alert->getIsDismiss());
  EXPECT_TRUE(alert->getMenu()->isEnabled());
  EXPECT_EQ(alert->getShadow()->getOpacity(), 128);
  EXPECT_EQ(alert->getDoneItem()->getOpacity(), 255);
}

TEST_F(AlertLayerTest, EachButtonCallsTheDelegateOnceAndTheDialogFadesOut) {
  for (int index : {ZVAlertLayer::kCancelIndex, ZVAlertLayer::kDoneIndex}) {
    SCOPED_TRACE(index);
    delegate.calls.clear();
    ZVAlertLayer* alert = showAlert(102);
    // The dialog leaves its parent when the fade-out ends, and the checks after that still read
    // it; the release at the end of the round balances this.
    alert->retain();
    harness.advance(ZVAlertLayer::kFadeDuration);
    const float start = harness.now();
    MenuItemSprite* button = index == 0 ? alert->getCancelItem() : alert->getDoneItem();
    harness.touch(centreOf(button));
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].first, alert);
    EXPECT_EQ(delegate.calls[0].second, index);
    EXPECT_EQ(buttonSounds(start), 1u);
    EXPECT_TRUE(alert->getIsDismiss());

    // Pressing again, or dismissing, while it fades out changes nothing.
    harness.touch(centreOf(button));
    alert->dismiss();
    alert->showInNode(root, 103);
    EXPECT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(buttonSounds(start), 1u);
    EXPECT_EQ(root->getChildByTag(103), nullptr);
    harness.advance(ZVAlertLayer::kFadeDuration);
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_EQ(root->getChildByTag(102), nullptr);
    // The dismiss flag marks only the fade-out and is cleared once the dialog is removed.
    EXPECT_FALSE(alert->getIsDismiss());
    // The dialog must also leave the dispatcher, or it would go on taking touches after it left
    // the screen.
    EXPECT_FALSE(Director::shared().getTouchDispatcher()->hasDelegate(static_cast<TargetedTouchDelegate*>(alert)));
    alert->release();
  }
  expectNothingReachedTheScene();
  // With the dialog gone the scene takes touches again.
  harness.touch(Point(win.width / 2, win.height / 2));
  // This is also the control for the zeros above: it shows that the counters do work when nothing
  // covers the scene.
  EXPECT_EQ(scenePresses, 1);
  EXPECT_EQ(targeted->touches, 0);  // the scene's menu swallowed it
}

// Each row sets whether outside touches may dismiss and where the touch lands; only the row with
// both set to true should close the dialog.
TEST_F(AlertLayerTest, TouchOutsideThePictureDismissesWithoutADelegateCall) {
  const struct {
    const char* name;
    bool canTouchToDismiss;
    bool outside;
    bool dismissed;
  } cases[] = {
      {"outside", true, true, true},
      {"outside, not allowed", false, true, false},
      {"on the picture, off the buttons", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZVAlertLayer* alert = showAlert();
    alert->setCanTouchToDismiss(c.canTouchToDismiss);
    harness.advance(ZVAlertLayer::kFadeDuration);
    Sprite* bg = alert->getBackground();
    // The inside point is 10 below the picture's top edge and centred, far above the buttons,
    // whose centres are 70 from the bottom.
    Point where =
        c.outside ? Point(3, 3)
                  : bg->convertToWorldSpace(Point(bg->getContentSize().width / 2, bg->getContentSize().height - 10));
    harness.touch(where);
    EXPECT_EQ(alert->getIsDismiss(), c.dismissed);
    harness.advance(ZVAlertLayer::kFadeDuration);
    EXPECT_EQ(root->getChildByTag(ZVAlertLayer::kDefaultTag) == nullptr, c.dismissed);
    EXPECT_TRUE(delegate.calls.empty());
    expectNothingReachedTheScene();
    // A dialog that stayed is closed by hand so the next row starts with a clear scene. This also
    // shows that dismiss() works when outside touches are not allowed to close it.
    if (!c.dismissed) {
      alert->dismiss();
      harness.advance(ZVAlertLayer::kFadeDuration);
    }
    // Fatal, because a leftover dialog under the same tag would confuse the rows that follow.
    ASSERT_EQ(root->getChildByTag(ZVAlertLayer::kDefaultTag), nullptr);
  }
}

// A delegate may drop the dialog from its parent at once; the press must still finish safely.
TEST_F(AlertLayerTest, DelegateThatRemovesTheDialogAtOnce) {
  struct Remover : ZVAlertLayerDelegate {
    void alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int) override {
      ++calls;
      // Removes the dialog, and with it the parent's reference, while the dialog is still in the
      // middle of handling its button.
      alert->removeFromParentAndCleanup(true);
    }
    int calls = 0;
  } remover;
  ZVAlertLayer* alert = showAlert();
  // Replaces the recording delegate that showAlert set.
  alert->setDelegate(&remover);
  harness.advance(ZVAlertLayer::kFadeDuration);
  harness.touch(centreOf(alert->getDoneItem()));
  EXPECT_EQ(remover.calls, 1);
  // Checked with no time advanced: the removal takes effect at once and does not wait for a
  // fade-out.
  EXPECT_EQ(root->getChildByTag(ZVAlertLayer::kDefaultTag), nullptr);
  // Lets the time of a fade-out pass, so anything still running on the removed dialog would show
  // up before the scene is touched.
  harness.advance(ZVAlertLayer::kFadeDuration);
  harness.touch(Point(win.width / 2, win.height / 2));
  EXPECT_EQ(scenePresses, 1);
}

TEST_F(AlertLayerTest, ShowWithoutANodeIsRefused) {
  ZVAlertLayer* alert = ZVAlertLayer::create("");
  ASSERT_NE(alert, nullptr);
  // Without a parent the call must leave no trace: the dialog is not marked as fading in, so it
  // does not get stuck in a state that ignores later calls.
  alert->showInNode(nullptr);
  EXPECT_FALSE(alert->getIsShow());
  EXPECT_EQ(alert->getParent(), nullptr);
}

}  // namespace
}  // namespace labels_test
