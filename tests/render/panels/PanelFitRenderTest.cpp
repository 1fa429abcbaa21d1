// Every text fits its panel at its longest value, and nothing is cut by the screen's edge: the game's
// heads-up display, the magic-star panel, the flying score numbers, the stage texts, the main menu, the
// store prompt, the feature alert and the question dialog, at 480x800 and 720x1280 in English and Chinese. A node's ink
// is what changes on the picture when it is drawn or not, so transparent margins of pictures do not count. Pictures go
// to pictures/ under the build folder.
//
// The screen profile is chosen once per process, so each profile and language runs in a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DataSource.h"
#include "FeatureAlertLayer.h"
#include "GameApp.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "IAPHelper.h"
#include "IAPProductCfg.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "MagicStarLayer.h"
#include "MainMenuLayer.h"
#include "PlayerNotice.h"
#include "ResolutionHelper.h"
#include "ScoreLabel.h"
#include "StarLayer.h"
#include "StarSprite.h"
#include "StoreAlertLayer.h"
#include "ZVAdUnit.h"
#include "ZVAlertLayer.h"
#include "backends/sdl/SdlWindow.h"
#include "base/RefArray.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/ChildCheck.h"
#include "support/OffscreenWindow.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A box in screen pixels, y up like the design area (one design point is one pixel here).
struct Box {
  int left = 0, bottom = 0, right = -1, top = -1;  // inclusive; empty when right < left
  std::vector<std::pair<int, int>> pixels;         // the ink's pixels, when it is ink
  bool empty() const { return right < left || top < bottom; }
  std::string str() const {
    return "(" + std::to_string(left) + ".." + std::to_string(right) + ", " + std::to_string(bottom) + ".." +
           std::to_string(top) + ")";
  }
};

Image* drawFrame() {
  Director::shared().mainLoop(0);
  Image* shot = Director::shared().getRenderer()->readFramebuffer();
  if (shot) shot->retain();
  return shot;
}

// The pixels a node's drawing changes: drawn once with it and once without it.
Box inkOf(Node* node) {
  Image* with = drawFrame();
  const bool visible = node->isVisible();
  node->setVisible(false);
  Image* without = drawFrame();
  node->setVisible(visible);
  Box ink;
  if (!with || !without) return ink;
  const int w = with->getWidth(), h = with->getHeight();
  ink.left = w, ink.bottom = h, ink.right = -1, ink.top = -1;
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(row) * w + x) * 4;
      int diff = 0;
      for (int c = 0; c < 3; ++c)
        diff = std::max(diff, std::abs(with->getPixels()[i + c] - without->getPixels()[i + c]));
      if (diff <= 24) continue;
      const int y = h - 1 - row;
      ink.pixels.push_back({x, y});
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
    }
  }
  with->release();
  without->release();
  return ink;
}

// Every ink pixel of inner within the rounded rectangle outer with corners of radius r.
bool clearOfCorners(const Box& inner, const Box& outer, float r) {
  if (r <= 0) return true;
  for (const auto& [x, y] : inner.pixels) {
    const float cx = std::min(std::max(static_cast<float>(x), outer.left + r), outer.right - r);
    const float cy = std::min(std::max(static_cast<float>(y), outer.bottom + r), outer.top - r);
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) return false;
  }
  return true;
}

bool inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}
bool overlaps(const Box& a, const Box& b) {
  return !a.empty() && !b.empty() && a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}
Box inset(Box b, int dx, int dy) {
  b.left += dx, b.right -= dx, b.bottom += dy, b.top -= dy;
  return b;
}

class Checker {
 public:
  Checker(int width, int height) { screen_.right = width - 1, screen_.top = height - 1; }

  // The node's ink lies within the panel's ink less its edge, and clear of its rounded corners of
  // the given radius (pixels): each corner of the ink's box is inside the rounded inner outline.
  void textInPanel(const char* what, Node* text, Node* panel, float radius, int edge = 3) {
    ASSERT_NE(text, nullptr) << what;
    ASSERT_NE(panel, nullptr) << what;
    const Box ink = inkOf(text), room = inset(inkOf(panel), edge, edge);
    EXPECT_FALSE(ink.empty()) << what << " is drawn";
    EXPECT_TRUE(inside(ink, room) && clearOfCorners(ink, room, radius - edge))
        << what << " ink " << ink.str() << " leaves its panel's room " << room.str() << " (corner radius " << radius
        << ")";
    onScreen(what, ink);
  }
  // Nothing of the node's ink on the screen's outermost pixels (it would be cut there), except at the
  // edges it is allowed to hang from.
  Box notCut(const char* what, Node* node, bool mayTouchTop = false) {
    if (!node) {
      ADD_FAILURE() << what << " missing";
      return Box();
    }
    const Box ink = inkOf(node);
    EXPECT_FALSE(ink.empty()) << what << " is drawn";
    onScreen(what, ink, mayTouchTop);
    return ink;
  }
  void onScreen(const char* what, const Box& ink, bool mayTouchTop = false) {
    if (ink.empty()) return;
    EXPECT_GT(ink.left, screen_.left) << what << " cut at the left: " << ink.str();
    EXPECT_LT(ink.right, screen_.right) << what << " cut at the right: " << ink.str();
    EXPECT_GT(ink.bottom, screen_.bottom) << what << " cut at the bottom: " << ink.str();
    if (!mayTouchTop) {
      EXPECT_LT(ink.top, screen_.top) << what << " cut at the top: " << ink.str();
    }
  }

 private:
  Box screen_;
};

void run(float seconds) {
  for (float t = 0; t < seconds; t += kStep) Director::shared().mainLoop(kStep);
}

void save(const std::string& name) {
  Image* shot = drawFrame();
  ASSERT_NE(shot, nullptr);
  mkdir("pictures", 0755);
  EXPECT_TRUE(shot->saveToPNG("pictures/" + name + ".png"));
  shot->release();
}

// The sprite children of a panel other than the given ones: its titles.
std::vector<Node*> titlesOf(Node* panel, const std::vector<Node*>& except) {
  std::vector<Node*> out;
  for (Node* child : panel->getChildren())
    if (dynamic_cast<Sprite*>(child) && !dynamic_cast<LabelSpriteFrame*>(child) &&
        std::find(except.begin(), except.end(), child) == except.end())
      out.push_back(child);
  return out;
}

// From here on frames are drawn through GLES2 (the waits before run on the null renderer, quickly).
void drawWithGles() {
  std::unique_ptr<Renderer> renderer = Gles2Renderer::createForCurrentContext();
  ASSERT_NE(renderer, nullptr);
  Director::shared().setRenderer(std::move(renderer));
}

// A game scene in play at the longest values: 8-digit scores, a 6-digit target, a 3-digit stage, 99 fish.
GameLayer* gameInPlay() {
  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  user->setHighScore(99999999);
  user->setMagicStarNumber(99);
  GameData* game = new GameData();
  game->setScore(99999999);
  game->setStage(29);
  game->setIsStageCleared(true);  // the stage-clear picture rests in the score panel
  user->setCurrentGame(game);
  game->release();
  Director::shared().replaceScene(GameLayer::scene());
  Director::shared().mainLoop(kStep);
  auto* layer = dynamic_cast<GameLayer*>(Director::shared().getRunningScene()->getChildren().at(0));
  if (!layer) return nullptr;
  for (int i = 0; i < 60 * 12 && layer->getStarLayer()->getIsLock(); ++i) Director::shared().mainLoop(kStep);
  EXPECT_FALSE(layer->getStarLayer()->getIsLock()) << "the board is in play";
  layer->getHighScoreLabel()->setString("99999999");
  layer->getStageLabel()->setString("999");
  layer->getTargetLabel()->setString("999999");
  layer->getScoreLabel()->setShowScore(99999999, false);
  run(0.5f);
  drawWithGles();
  return layer;
}

void checkHud(Checker& check, const std::string& name, float f) {
  GameLayer* layer = gameInPlay();
  ASSERT_NE(layer, nullptr);
  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  save(name);

  Node* highBox = layer->getHighScoreLabel()->getParent();
  Node* stageBox = layer->getStageLabel()->getParent();
  // Corner radii of the panels' pictures, f the profile's points per 480 x 800 point.
  const float boxCorner = 12 * f, scoreCorner = 22 * f;
  check.textInPanel("high score", layer->getHighScoreLabel(), highBox, boxCorner);
  for (Node* title : titlesOf(highBox, {})) check.textInPanel("high-score title", title, highBox, boxCorner);
  check.textInPanel("stage", layer->getStageLabel(), stageBox, boxCorner);
  check.textInPanel("target", layer->getTargetLabel(), stageBox, boxCorner);
  for (Node* title : titlesOf(stageBox, {})) check.textInPanel("stage or target title", title, stageBox, boxCorner);
  check.textInPanel("score", layer->getScoreLabel(), layer->getScoreBackground(), scoreCorner);
  check.textInPanel("stage-clear picture", layer->getStageClearSprite(), layer->getScoreBackground(), scoreCorner);
  // A visible gap, not only no overlap: digits that touch the sign read as one picture.
  const Box score = inkOf(layer->getScoreLabel()), ribbon = inkOf(layer->getStageClearSprite());
  EXPECT_GE(ribbon.left - score.right, static_cast<int>(4 * f))
      << "the 8-digit score " << score.str() << " clear of the resting stage-clear picture " << ribbon.str();

  // The fish sign hangs from the top edge; its counter, with the picture (99) and alone (99999), in it.
  Node* sign = layer->getMagicFishLabel()->getParent();
  check.notCut("fish sign", sign, true);
  for (int fish : {99, 99999}) {
    user->setMagicStarNumber(fish);
    layer->getMagicFishLabel()->reloadData();
    // The sign's ink reaches the top edge; the counter must stay below it (checked with the screen).
    check.textInPanel(fish == 99 ? "fish counter (99)" : "fish counter (99999)", layer->getMagicFishLabel(), sign, 0,
                      0);
  }
  user->setMagicStarNumber(99);
  layer->getMagicFishLabel()->reloadData();
  for (Node* item : layer->getMenu()->getChildren()) check.notCut("heads-up button", item);
}

void checkFlyingNumbers(Checker& check, const std::string& name) {
  GameLayer* layer = gameInPlay();
  ASSERT_NE(layer, nullptr);
  // Group scores over cats of the edge columns stay on the screen at their largest (0.5 s in).
  StarLayer* board = layer->getStarLayer();
  for (int column : {0, 9}) {
    auto* cat = dynamic_cast<StarSprite*>(board->getChildren().at(0));
    ASSERT_NE(cat, nullptr);
    const Point kept = cat->getPosition();
    cat->setPosition(board->positionWithPos(column, 4));
    layer->starLayerDidEliminateStar(57, cat);  // 16245 points
    cat->setPosition(kept);
    run(0.5f);
    Node* label = nullptr;  // the praise banner of a big group comes after it
    for (Node* child : layer->getChildren())
      if (dynamic_cast<LabelSpriteFrame*>(child)) label = child;
    ASSERT_NE(label, nullptr);
    check.notCut(column ? "group score at the right edge" : "group score at the left edge", label);
    save(name + "_" + std::to_string(column));
    label->removeFromParentAndCleanup(true);
  }
}

void checkStageTexts(Checker& check, const std::string& name, bool chinese) {
  GameLayer* layer = gameInPlay();
  ASSERT_NE(layer, nullptr);
  // The end-of-stage texts and the selection hint at their longest.
  layer->starLayerDidSelectStars(100);
  run(0.3f);
  check.notCut("selection hint (100 cats)", layer->getPointWillGetLabel());
  layer->starLayerGameOver();
  run(0.1f);
  if (layer->getRemainLabel()) layer->getRemainLabel()->stopAllActions();
  auto* remain = layer->getRemainLabel();
  ASSERT_NE(remain, nullptr);
  remain->setVisible(true);
  remain->setString(chinese ? "剩余 100 个猫猫未消除 " : "100 CATS REMAINING ");
  check.notCut("bonus text", layer->getBonusLabel());
  check.notCut("remaining cats text", remain);
  save(name + "_end");

  // The stage-start texts at the screen's centre, with the longest stage and its target.
  // (On a new stage the board is empty while they show, and the end texts have gone.)
  layer->getGameData()->setStage(999);
  for (Node* child : std::vector<Node*>(layer->getChildren()))
    if (dynamic_cast<LabelSpriteFrame*>(child) || child == layer->getStarLayer()) child->setVisible(false);
  layer->getBonusLabel()->setVisible(false);
  remain->setVisible(false);
  layer->showStageStart();
  run(1.4f);
  int texts = 0;
  for (Node* child : layer->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (!label || label->getParent() != layer) continue;
    ++texts;
    check.notCut("stage-start text", label);
  }
  EXPECT_EQ(texts, 2);
  save(name + "_start");
}

void checkPicker(Checker& check, const std::string& name, float f) {
  GameLayer* layer = gameInPlay();
  ASSERT_NE(layer, nullptr);
  // The picker over the display: its counter in its sign, its two lines in its panel.
  MagicStarLayer* picker = MagicStarLayer::create();
  ASSERT_NE(picker, nullptr);
  picker->showInNode(layer, Point(0, Director::shared().getWinSize().height - picker->getContentSize().height));
  run(0.5f);
  save(name);
  Node* pickerPanel = picker->getChildren().at(0);
  check.textInPanel("picker's fish counter", picker->getMagicFishLabel(), picker->getMagicFishLabel()->getParent(), 0,
                    0);
  check.notCut("picker's fish sign", picker->getMagicFishLabel()->getParent(), true);
  int lines = 0;
  for (Node* child : picker->getChildren()) {
    if (!dynamic_cast<Label*>(child)) continue;
    ++lines;
    check.textInPanel(lines == 1 ? "picker's first line" : "picker's second line", child, pickerPanel, 20 * f);
  }
  EXPECT_EQ(lines, 2);
  for (Node* item : picker->getMenu()->getChildren())
    if (item->isVisible()) check.notCut("picker button", item);
}

// The main menu with every item shown and an 8-digit best score, without the dialogs it may open on entry.
MainMenuLayer* menuShown() {
  DataSource::sharedDataSource()->getGameUser()->setHighScore(99999999);
  Director::shared().replaceScene(MainMenuLayer::scene(false));
  Director::shared().mainLoop(kStep);
  auto* menu = dynamic_cast<MainMenuLayer*>(Director::shared().getRunningScene()->getChildren().at(0));
  if (!menu) return nullptr;
  run(3.5f);
  for (Node* child : std::vector<Node*>(menu->getChildren()))
    if (child->getTag() == 102 || child->getTag() == 2333 || child->getTag() == 2433) child->removeFromParent();
  drawWithGles();
  return menu;
}

void checkMainMenu(Checker& check, const std::string& name, float f) {
  MainMenuLayer* menu = menuShown();
  ASSERT_NE(menu, nullptr);
  save(name);
  check.textInPanel("menu high-score title", menu->getHighScoreTitle(), menu->getHighScorePanel(), 16 * f);
  check.textInPanel("menu high score", menu->getHighScoreNumber(), menu->getHighScorePanel(), 16 * f);
  // The title and its digits share one middle line (the digits sit 2 / 3 points low by their place).
  const Box title = inkOf(menu->getHighScoreTitle()), digits = inkOf(menu->getHighScoreNumber());
  EXPECT_NEAR((title.top + title.bottom) / 2.0, (digits.top + digits.bottom) / 2.0, 4 * f) << "title beside its digits";
  for (Node* item : menu->getMenu()->getChildren()) check.notCut("menu button", item);
  check.notCut("logo", menu->getLogo());
}

void checkStore(Checker& check, const std::string& name, float f) {
  MainMenuLayer* menu = menuShown();
  ASSERT_NE(menu, nullptr);
  StoreAlertLayer* store = StoreAlertLayer::create();
  ASSERT_NE(store, nullptr);
  store->showInNode(menu);
  run(0.6f);
  save(name);
  Sprite* panel = store->getBackground();
  Node* titleSprite = nullptr;
  std::vector<Node*> counts;
  for (Node* child : panel->getChildren()) {
    if (child == store->getMenu()) continue;
    if (auto* digitsLabel = dynamic_cast<LabelSpriteFrame*>(child)) {
      check.textInPanel("price", digitsLabel, panel, 30 * f);
    } else if (child->getChildrenCount() > 0) {
      for (Node* count : child->getChildren()) counts.push_back(count);
      check.textInPanel("store fish", child, panel, 30 * f);
    } else {
      titleSprite = child;
    }
  }
  for (Node* count : counts) check.textInPanel("store fish count", count, panel, 30 * f);
  ASSERT_NE(titleSprite, nullptr);
  const Box ribbon = check.notCut("store title", titleSprite);
  // Channels other than 0 add the free button at the panel's top left (no host here: channel 0, so it
  // is placed as those channels place it).
  Sprite* free = Sprite::createWithSpriteFrameName(Application::isChinese() ? "Store/FreeZh.png" : "Store/FreeEn.png");
  ASSERT_NE(free, nullptr);
  free->setPosition(f > 1 ? Point(76, 706) : Point(52, 480));
  store->getMenu()->addChild(free);
  for (Node* item : store->getMenu()->getChildren()) {
    const Box ink = check.notCut("store button", item);
    EXPECT_FALSE(overlaps(ink, ribbon)) << "a store button " << ink.str() << " covers the title ribbon "
                                        << ribbon.str();
  }
}

// A dialog shown in the running scene past its fade-in, its picture saved: the message and each
// button fit the panel, and the message keeps clear of the buttons. The dialog is removed after.
void checkDialog(Checker& check, ZVAlertLayer* dialog, const std::string& picture, const std::string& what, float f,
                 const std::vector<std::pair<std::string, Node*>>& buttons) {
  dialog->showInNode(Director::shared().getRunningScene());
  run(0.6f);
  save(picture);
  check.textInPanel(what.c_str(), dialog->getMessageLabel(), dialog->getBackground(), 26 * f);
  for (const auto& [name, button] : buttons) check.textInPanel(name.c_str(), button, dialog->getBackground(), 26 * f);
  const Box message = inkOf(dialog->getMessageLabel()), menu = inkOf(dialog->getMenu());
  EXPECT_GE(message.bottom - menu.top, static_cast<int>(12 * f))
      << "the " << what << " " << message.str() << " crowds its buttons " << menu.str();
  dialog->removeFromParent();
}

// The questions the game asks, in the dialog: the longest of each language.
void checkQuestions(Checker& check, const std::string& name, float f, bool chinese) {
  ASSERT_NE(menuShown(), nullptr);
  const char* const questions[] = {
      chinese ? "未达到过关分数，闯关失败。是否愿意花5个魔法鱼继续接关挑战?"
              : "Failed to win the target score. Do you want to pay 5 Magic Fish to try stage again?",
      chinese ? "跪求5星，如果您喜欢我们的游戏，请花一点点时间给我们个好评吧。非常感谢您的支持！"
              : "If you enjoy playing our game, would you mind taking a moment to rate it? Thanks for your support!",
      chinese ? "您是否真的要重新开始游戏，如果重新开始游戏，原先的存档将会被删除?"
              : "Are you sure to start a new game? If sure, your last game will be deleted.",
  };
  int n = 0;
  for (const char* question : questions) {
    ZVAlertLayer* alert = ZVAlertLayer::create(question);
    ASSERT_NE(alert, nullptr);
    checkDialog(
        check, alert, name + "_" + std::to_string(++n), "question", f,
        {{"question's cancel button", alert->getCancelItem()}, {"question's done button", alert->getDoneItem()}});
  }
  // The notices about saved values, in the one-button dialog: each fits, its OK button too.
  using engine::SettingsStore;
  const SettingsStore::Notice notices[] = {SettingsStore::Notice::kRestoredFromCopy, SettingsStore::Notice::kSaveFailed,
                                           SettingsStore::Notice::kCopySetAside, SettingsStore::Notice::kUnreadable,
                                           SettingsStore::Notice::kValueReset};
  for (SettingsStore::Notice kind : notices) {
    ZVAlertLayer* notice =
        ZVAlertLayer::createNotice(PlayerNotice::textFor(kind, chinese, SettingsStore::SaveFailure::kFolderGone));
    ASSERT_NE(notice, nullptr);
    checkDialog(check, notice, name + "_notice_" + std::to_string(static_cast<int>(kind)), "notice", f,
                {{"notice's OK button", notice->getDoneItem()}});
  }
}

void checkFeatureAlert(Checker& check, const std::string& name, float f) {
  ASSERT_NE(menuShown(), nullptr);
  Scene* scene = Director::shared().getRunningScene();
  zorviks::ZVAdUnit* unit = zorviks::ZVAdUnit::create();
  unit->setAppID(RefString::create("long"));
  unit->setAppNameEn(RefString::create("Seven Seas Treasure Hunt"));
  unit->setAppNameZh(RefString::create("七海寻宝大冒险"));
  unit->setPoints(99999);
  FeatureAlertLayer* alert = FeatureAlertLayer::create();
  ASSERT_NE(alert, nullptr);
  alert->setDisplayAnimation(0);
  alert->reload(unit);
  alert->showInNode(scene);
  run(0.2f);
  save(name);
  Sprite* panel = alert->getBackground();
  check.textInPanel("featured game's description", alert->getDescription(), panel, 28 * f);
  check.textInPanel("install button", alert->getInstallItem(), panel, 28 * f);
  // The row "Get 99999 Fish" on the install button's picture.
  auto* install = dynamic_cast<MenuItemSprite*>(alert->getInstallItem());
  ASSERT_NE(install, nullptr);
  Node* button = install->getNormalImage();
  ASSERT_EQ(button->getChildrenCount(), 1u);
  check.textInPanel("install button's reward", button->getChildren().at(0), button, 27 * f);
  for (Node* child : panel->getChildren())
    if (dynamic_cast<Sprite*>(child) && child->getChildrenCount() == 0 && child != alert->getDescription())
      check.textInPanel("feature alert title or icon", child, panel, 28 * f);
  alert->removeFromParent();
}

enum class Panel { kHud, kPicker, kFlyingNumbers, kStageTexts, kMainMenu, kStore, kFeatureAlert, kQuestions };
const char* const kPanelNames[] = {"hud",  "picker", "flying_numbers", "stage_texts",
                                   "menu", "store",  "feature_alert",  "questions"};

void PrintTo(Panel panel, std::ostream* out) {
  *out << kPanelNames[static_cast<int>(panel)];
}

void checkPanel(Panel panel, int width, int height, bool chinese) {
  const std::string name = std::string("panels_") + kPanelNames[static_cast<int>(panel)] + "_" + std::to_string(width) +
                           "x" + std::to_string(height) + (chinese ? "_zh" : "_en");
  const std::string data = testing::TempDir() + name + "/";
  mkdir(data.c_str(), 0700);
  std::remove((data + "Settings.xml").c_str());
  std::remove((data + "Settings.xml.last").c_str());
  FileUtils::shared().setWritablePath(data);
  SettingsStore::shared().setFilePath(data + "Settings.xml");
  FileUtils::shared().setResourceRoot("Resources");
  static RecordingAudioEngine audio;
  AudioEngine::setShared(&audio);
  Application::setCurrentLanguage(chinese ? kLanguageChinese : kLanguageEnglish);
  GLView::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  GameApp* app = new GameApp();  // lives for the process, as on a device
  ASSERT_TRUE(app->run());
  run(0.7f);

  Checker check(width, height);
  const float f = width / 480.0f;  // design points per 480 x 800 point
  switch (panel) {
    case Panel::kHud:
      return checkHud(check, name, f);
    case Panel::kPicker:
      return checkPicker(check, name, f);
    case Panel::kFlyingNumbers:
      return checkFlyingNumbers(check, name);
    case Panel::kStageTexts:
      return checkStageTexts(check, name, chinese);
    case Panel::kMainMenu:
      return checkMainMenu(check, name, f);
    case Panel::kStore:
      return checkStore(check, name, f);
    case Panel::kFeatureAlert:
      return checkFeatureAlert(check, name, f);
    case Panel::kQuestions:
      return checkQuestions(check, name, f, chinese);
  }
}

// False when no GLES2 context can be made here.
bool takeAndCheck(Panel panel, int width, int height, bool chinese) {
  std::unique_ptr<SdlWindow> window = offscreen::openWindow(width, height);
  if (!window) return false;
  checkPanel(panel, width, height, chinese);
  return true;
}

class PanelFitRender : public ::testing::TestWithParam<std::tuple<Panel, int, bool>> {};

TEST_P(PanelFitRender, LongestTextsFitAndNothingIsCut) {
  struct stat info;
  ASSERT_EQ(stat("Resources/480800/Game/Game.plist", &info), 0) << "run from the build folder with the content built";
  const Panel panel = std::get<0>(GetParam());
  const bool large = std::get<1>(GetParam()) == 1;
  const bool chinese = std::get<2>(GetParam());
  // FIZZ_RENDER_IN_PROCESS=1 with a filter for one case runs it here, with the failures in full.
  const int width = large ? 720 : 480, height = large ? 1280 : 800;
  if (std::getenv("FIZZ_RENDER_IN_PROCESS")) {
    if (!takeAndCheck(panel, width, height, chinese)) GTEST_SKIP() << "no GLES2 context can be created on this machine";
    return;
  }
  offscreen::checkInChild([&] { return takeAndCheck(panel, width, height, chinese); });
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelFitRender,
                         ::testing::Combine(::testing::Values(Panel::kHud, Panel::kPicker, Panel::kFlyingNumbers,
                                                              Panel::kStageTexts, Panel::kMainMenu, Panel::kStore,
                                                              Panel::kFeatureAlert, Panel::kQuestions),
                                            ::testing::Values(0, 1), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(kPanelNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
                                  (std::get<1>(info.param) ? "720x1280" : "480x800") +
                                  (std::get<2>(info.param) ? "_Chinese" : "_English");
                         });

}  // namespace
