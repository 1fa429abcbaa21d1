// The game scene: building the heads-up display per profile, the stage flow, scoring feedback,
// the leftover bonus, the paid retry, game over, the buttons, touches and the back key.
#include "GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AppSetting.h"
#include "BoardCursor.h"
#include "DataSource.h"
#include "GameData.h"
#include "GameSound.h"
#include "GameUser.h"
#include "LabelAction.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "MagicStarLayer.h"
#include "MainMenuLayer.h"
#include "NotificationNames.h"
#include "ReplaceParticle.h"
#include "ResolutionHelper.h"
#include "ScoreLabel.h"
#include "ScreenLayout.h"
#include "StageClearMove.h"
#include "StageClearScale.h"
#include "StarEliminateParam.h"
#include "StarLayer.h"
#include "StarSprite.h"
#include "StoreAlertLayer.h"
#include "ZVAlertLayer.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefDictionary.h"
#include "base/TextFormat.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/KeyNavigator.h"
#include "core/Touch.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "services/NotificationCenter.h"

using namespace engine;

namespace {

const char* const kScoreTexture = "Normal/ScoreNumber.png";

// The display's fixed pictures. The score panels and the buttons size themselves from their pictures
// and are placed in buildLayout().
const LayoutElement kGameBackground = LayoutElement::file("Game/GameBG.pvr.ccz").inWindow(0.5f, 0.5f);
const LayoutElement kMagicFishSign = LayoutElement::file("Game/MagicStarBG.png")
                                         .anchored(0.5f, 1)
                                         .at({416, 280, 620}, {30, 18, 50})
                                         .scaled({0.6f, 0.84f, 1.0f});
const LayoutElement kMagicStarButton =
    LayoutElement::node().anchored(1, 1).at({470, 306, 680}, {-20, -12, -40}).scaled({0.7f, 1.0f, 1.0f});
// The HUD's table: the score panels with their titles and numbers, each number right of its title and
// each panel below the one before, then the button row level with the running score.
enum HudSlot {
  kHudTop,
  kHudHighBox,
  kHudHighTitle,
  kHudHighScore,
  kHudStageBox,
  kHudStageTitle,
  kHudStage,
  kHudTargetTitle,
  kHudTarget,
  kHudScoreBox,
  kHudScore,
  kHudMenu,
  kHudSound,
  kHudQuit,
  kHudMagicSign,
  kHudMagicFish,
  kHudMagicStar,
  // Must stay last, as it gives the size of the slots array in buildLayout().
  kHudSlots
};
// A panel's title, at its left end, half way up.
LayoutElement panelTitle(const char* name, const char* nameZh, ProfileValue x) {
  return LayoutElement::frame(name, nameZh).anchored(0, 0.5f).inWindow(0, 0.5f).at(x, 0).scaled(GameLayer::kTitleScale);
}
// A panel's number, right of its title by gap.
LayoutElement panelNumber(ProfileValue gap) {
  return LayoutElement::node().anchored(0, 0.5f).inWindow(0, 0.5f).scaled(GameLayer::kDigitScale).rightOfReference(gap);
}
const LayoutElement kNumberPanel = LayoutElement::frame("Game/TopNumberBG.png").anchored(0, 0.5f).byOwnSize(0, -0.5f);
// The buttons stand level with the running score.
LayoutElement hudButton(ProfileValue x) {
  return LayoutElement::node().at(x, 0).scaled({0.625f, 1.0f, 1.0f}).fromReference({0, 1}, {0, 0});
}
// Each row's parent and its from() reference are either the top node or a slot of an earlier row.
// Keep that order when adding rows: a number is measured from its title, and a panel from the one
// above it.
const LayoutRow kHudRows[] = {
    LayoutRow::inScreen(kHudHighBox, kHudTop, kNumberPanel.at(2, -5)),
    LayoutRow::onPanel(kHudHighTitle, kHudHighBox, panelTitle("Game/HighScore_En.png", "Game/HighScore_Zh.png", 4)),
    LayoutRow::onPanel(kHudHighScore, kHudHighBox, panelNumber(2)).from(kHudHighTitle),
    // Below the high score's panel by the gap, from the panel's height alone.
    LayoutRow::inScreen(kHudStageBox, kHudTop, kNumberPanel.at(2, 2).fromReference({0, 0}, {0, -1}, 0, {-20, -10, -30}))
        .from(kHudHighBox),
    LayoutRow::onPanel(kHudStageTitle, kHudStageBox, panelTitle("Game/Stage_En.png", "Game/Stage_Zh.png", 4)),
    LayoutRow::onPanel(kHudStage, kHudStageBox, panelNumber(2)).from(kHudStageTitle),
    LayoutRow::onPanel(kHudTargetTitle, kHudStageBox,
                       panelTitle("Game/Target_En.png", "Game/Target_Zh.png", GameLayer::kTargetTitleX)),
    LayoutRow::onPanel(kHudTarget, kHudStageBox, panelNumber(4)).from(kHudTargetTitle),
    // Below the stage panel's bottom by the gap.
    LayoutRow::inScreen(kHudScoreBox, kHudTop,
                        LayoutElement::frame("Game/ScoreBG.png")
                            .inWindow(0.5f, 0)
                            .at({0, 10, 0}, 0)
                            .byOwnSize(0, -0.5f)
                            .fromReference({0, 1}, {0, -0.5f}, 0, {-20, -5, -30}))
        .from(kHudStageBox),
    LayoutRow::onPanel(kHudScore, kHudScoreBox,
                       LayoutElement::node().inWindow(0.5f, 0.5f).scaled(GameLayer::kScoreScale)),
    LayoutRow::inScreen(kHudMenu, kHudTop, LayoutElement::node().depth(10)),
    LayoutRow::inScreen(kHudSound, kHudMenu, hudButton({75, 65, 130})).from(kHudScoreBox),
    LayoutRow::inScreen(kHudQuit, kHudMenu, hudButton({25, 25, 50})).from(kHudScoreBox),
    LayoutRow::inScreen(kHudMagicSign, kHudTop, kMagicFishSign),
    LayoutRow::inScreen(kHudMagicFish, kHudMagicSign, MagicFishLabel::kOnSign),
    LayoutRow::inScreen(kHudMagicStar, kHudMenu, kMagicStarButton),
};
// The game-over sign, which turns in from nothing.
const LayoutElement kGameOverSign = LayoutElement::frame("Game/GameOver_En.png", "Game/GameOver_Zh.png")
                                        .inWindow(0.5f, 0.5f)
                                        .at(0, {-40, -20, -40})
                                        .scaled(0)
                                        .withOpacity(0)
                                        .depth(10);
const Color3B kPressedTint{128, 128, 128};
// Magic fish a retry after a lost stage costs.
constexpr int kContinuePrice = 5;

const char* lang(const char* zh, const char* en) {
  return Application::isChinese() ? zh : en;
}

Size winSize() {
  return Director::shared().getWinSize();
}

GameSound* sound() {
  return GameSound::sharedGameSound();
}

// Without a sound object the effect is skipped silently, so callers need no check of their own.
void playEffect(GameSoundEffect effect) {
  if (GameSound* s = sound()) s->playEffect(effect);
}

GameUser* gameUser() {
  return DataSource::sharedDataSource()->getGameUser();
}

// A frame picture with its pressed form tinted, as one button.
MenuItemSprite* tintedItem(const std::string& frame, MenuItem::Callback callback) {
  // Two sprites of the same frame are needed because each becomes a child of the item, and just
  // the second one carries the tint.
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setColor(kPressedTint);
  return MenuItemSprite::create(normal, pressed, std::move(callback));
}

std::string bonusText(int value) {
  return formatText(lang("奖励 %d 分 ", "BONUS %d "), value);
}

const char* stageClearFrame() {
  return lang("Game/StageClear_Zh.png", "Game/StageClear_En.png");
}

// The remembered value of the previous bonus countdown step: one value for the whole process.
int g_previousBonus = 0;

// Game scenes alive: the last one to go releases the scene's own pictures (two exist while a new game
// replaces an old one).
int gGamesAlive = 0;

}  // namespace

// Null when the layer cannot be built, so that the caller keeps its own scene rather than an empty one.
Scene* GameLayer::scene() {
  GameLayer* layer = GameLayer::create();
  Scene* scene = layer ? Scene::create() : nullptr;
  if (scene) scene->addChild(layer);
  return scene;
}

GameLayer* GameLayer::create() {
  return createAutoreleased<GameLayer>();
}

// Callbacks that hold this layer's address are cut first: the notification observers and the
// board's delegate. The dialog and the game data are then released, which balances the references
// taken in setAlertLayer() and init().
GameLayer::~GameLayer() {
  NotificationCenter::shared().removeAllObservers(this);
  // Just a layer that counted itself in init() counts itself out. When a new game replaces an old
  // one the count goes from 2 to 1 and the pictures stay for the new scene; the step from 1 to 0
  // releases them.
  if (holdsResources_ && --gGamesAlive == 0) releaseScenePictures();
  if (starLayer_) starLayer_->setStarLayerDelegate(nullptr);
  setAlertLayer(nullptr);
  if (gameData_) gameData_->release();
}

void GameLayer::loadResources() {
  SpriteFrameCache::shared().addSpriteFramesWithFile("Game/Game.plist");
  SpriteFrameCache::shared().addSpriteFramesWithFile("Normal/ScoreNumber.plist", kScoreTexture);
}

// Goes further than the destructor, which keeps the digit frames and their texture.
void GameLayer::unloadResources() {
  releaseScenePictures();
  SpriteFrameCache::shared().removeSpriteFramesFromFile("Normal/ScoreNumber.plist");
  TextureCache::shared().removeTextureForKey(kScoreTexture);
}

void GameLayer::releaseScenePictures() {
  // The digits stay: the main menu, built before this scene goes, draws them too.
  SpriteFrameCache::shared().removeSpriteFramesFromFile("Game/Game.plist");
  TextureCache::shared().removeTextureForKey("Game/Game.pvr.ccz");
  TextureCache::shared().removeTextureForKey("Game/GameBG.pvr.ccz");
}

bool GameLayer::init() {
  if (!Layer::init()) return false;
  loadResources();
  // The flag keeps a repeated init() from counting the same layer twice, which would leave the
  // count above zero for good.
  if (!holdsResources_) {
    holdsResources_ = true;
    ++gGamesAlive;
  }
  hasEnteredStage_ = false;
  isTopItemsMovedForAd_ = false;

  GameUser* user = gameUser();
  gameData_ = user->getCurrentGame();
  if (!gameData_) {
    // The menu always sets a game first; without one the scene starts a fresh game instead of failing.
    log(LogLevel::Warning, "GameLayer: no current game, starting a new one");
    // A new object already carries the one reference that the destructor gives back, so it is not
    // retained here, while a game taken from the user is.
    gameData_ = new GameData();
    user->setCurrentGame(gameData_);
  } else {
    gameData_->retain();
  }
  stageClearCount_ = 0;

  // Comes before the board view, because the board's reports use the menu, the score label and the
  // score panel that are built here.
  buildLayout();

  starLayer_ = StarLayer::create(gameData_);
  if (!starLayer_) {
    log(LogLevel::Error, "GameLayer: the board view could not be built");
    return false;
  }
  starLayer_->setAnchorPoint(Point(0, 0));
  starLayer_->setPosition(Point(0, 0));
  // The delegate is set before the lock, so that the lock's report can reach starLayerDidLock()
  // and disable the menu. The board then stays locked until didShowStars().
  starLayer_->setStarLayerDelegate(this);
  starLayer_->starLayerLock();
  addChild(starLayer_, 1);

  // Keys reach the board while no question or store prompt covers it (the picker leaves it open) and
  // while it is in play: not during the stage's end, when its last cats go and its texts show.
  boardCursor_ =
      BoardCursor::create([this] { return static_cast<Node*>(starLayer_); },
                          [this] { return !alertLayer_ && !getChildByTag(StoreAlertLayer::kTag) && !bonusLabel_; });
  // The cursor gets the board through a callback and not as a pointer, since replaceStarLayer()
  // puts a new board into starLayer_ for each stage.
  if (boardCursor_) addChild(boardCursor_, 50);

  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

void GameLayer::buildLayout() {
  const Size win = winSize();
  const float w = win.width, h = win.height;

  ScreenLayout::place(kGameBackground, this, win);

  topNode_ = Node::create();
  topNode_->setAnchorPoint(Point(0, 0));
  // Starts 300 points above the window's top edge, out of sight; showTopItems() slides it down.
  // The panels hang below this node's origin, so their positions in it are negative.
  topNode_->setPosition(Point(0, h + 300));
  addChild(topNode_, 10);

  // Slots filled below hold nodes made here. Those left null, such as the panels and titles, are
  // made by build() from their table rows, which is why the score panel is read back from its slot
  // after that call.
  Node* slots[kHudSlots] = {};
  slots[kHudTop] = topNode_;
  highScoreLabel_ =
      LabelSpriteFrame::create(formatText("%d", gameUser()->getHighScore()).c_str(), "TopNumber/", kScoreTexture);
  if (highScoreLabel_) highScoreLabel_->setColor(Color3B{255, 0, 0});
  slots[kHudHighScore] = highScoreLabel_;
  stageLabel_ = LabelSpriteFrame::create(formatText("%d", gameData_->getStage()).c_str(), "TopNumber/", kScoreTexture);
  slots[kHudStage] = stageLabel_;
  targetLabel_ =
      LabelSpriteFrame::create(formatText("%d", gameData_->getTargetScore()).c_str(), "TopNumber/", kScoreTexture);
  if (targetLabel_) targetLabel_->setColor(Color3B{255, 127, 0});
  slots[kHudTarget] = targetLabel_;
  scoreLabel_ = ScoreLabel::create(formatText("%d", gameData_->getScore()).c_str(), "ScoreNumber/", kScoreTexture);
  if (scoreLabel_) scoreLabel_->setShowScore(gameData_->getScore(), false);
  slots[kHudScore] = scoreLabel_;

  menu_ = Menu::create();
  slots[kHudMenu] = menu_;
  // The two pictures get no callback of their own; the toggle that holds them reports the press.
  MenuItemSprite* soundOn = tintedItem("Game/SoundOn.png", nullptr);
  MenuItemSprite* soundOff = tintedItem("Game/SoundOff.png", nullptr);
  soundToggle_ =
      MenuItemToggle::createWithItems({soundOn, soundOff}, [this](RefObject* sender) { soundAction(sender); });
  // Index 0 is the sound-on picture and 1 the sound-off one, by their order in the toggle.
  // soundAction() relies on the same order.
  soundToggle_->setSelectedIndex(DataSource::sharedDataSource()->getAppSetting()->getIsSoundOn() ? 0 : 1);
  slots[kHudSound] = soundToggle_;
  slots[kHudQuit] = tintedItem("Game/Pause.png", [this](RefObject* sender) { pauseAction(sender); });
  magicFishLabel_ = MagicFishLabel::create();
  slots[kHudMagicFish] = magicFishLabel_;
  magicStarItem_ = tintedItem("Game/MagicStar.png", [this](RefObject* sender) { magicStarAction(sender); });
  slots[kHudMagicStar] = magicStarItem_;

  ScreenLayout::build(kHudRows, slots, win);
  scoreBackground_ = static_cast<Sprite*>(slots[kHudScoreBox]);
  const float s = scoreBackground_->getContentSize().height;
  // The centred score keeps clear of the stage-clear sign's resting place, to 8 digits and beyond.
  if (scoreLabel_) {
    // This sprite is made just to be measured and is not added to the scene.
    Sprite* sign = Sprite::createWithSpriteFrameName(stageClearFrame());
    const float signLeft =
        kStageClearSign.x.current() - (sign ? sign->getContentSize().width * kStageClearSign.scale.current() / 2 : 0);
    // The score is centred on its position, so it may reach equally far on both sides: twice the
    // distance from its centre to the sign's left edge, less a margin. With the edge at 300, a
    // margin of 6 and the centre at 200, the width is limited to 188.
    scoreLabel_->setMaxWidth(2 * (signLeft - ResolutionHelper::valueFor(6, 4, 9) - scoreLabel_->getPositionX()));
  }

  stageClearSprite_ = nullptr;
  // A resumed game whose target was already reached shows the sign at rest straight away. Its flag
  // is set, so starLayerGetScore() will not play the entrance for it.
  if (gameData_->getIsStageCleared()) {
    stageClearSprite_ = Sprite::createWithSpriteFrameName(stageClearFrame());
    ScreenLayout::arrange(stageClearSprite_, kStageClearSign, scoreBackground_, scoreBackground_->getContentSize());
  }

  // The height runs from the node's top down to the bottom of the score panel. A panel centred at
  // -150 and 60 high gives 150 + 30 = 180. adOffset() uses this height to find the room left for
  // the ad.
  topNode_->setContentSize(Size(w, std::fabs(scoreBackground_->getPositionY()) + s / 2));
}

// ---- Entering and leaving the stage ----

void GameLayer::onEnter() {
  // Observers and the key cursor are registered on each entry, because onExit() removes them. The
  // music, the slide of the top display and the stage texts belong to the first entry.
  Layer::onEnter();
  if (boardCursor_) KeyNavigator::shared().setCursorDelegate(boardCursor_);
  NotificationCenter& center = NotificationCenter::shared();
  center.addObserver(
      this, [this](RefObject* object) { didReceiveAd(object); }, kNotificationDidReceiveAd);
  center.addObserver(
      this, [this](RefObject* object) { didGetMagicFish(object); }, kNotificationDidGetMagicFish);
  center.addObserver(
      this, [this](RefObject* object) { didGetMagicFish(object); }, kNotificationIAPPurchaseSuccess);
  // On a later entry the stage is already running, so just the fish count is refreshed, as it may
  // have changed while the observers were off.
  if (hasEnteredStage_) {
    if (magicFishLabel_) magicFishLabel_->reloadData();
    return;
  }
  hasEnteredStage_ = true;
  if (GameSound* s = sound()) s->fadeToBackground(kGameSoundBackgroundGame, 0.1f);
  showTopItems();
  showStageStart();
}

void GameLayer::onExit() {
  NotificationCenter::shared().removeAllObservers(this);
  if (boardCursor_) KeyNavigator::shared().clearCursorDelegate(boardCursor_);
  Layer::onExit();
}

// ---- Stage start and the board's appearance ----

void GameLayer::showStageStart() {
  // Slides the stage text and the target text in from the right and out to the left, then brings
  // in the board. The model must already hold the new stage, as both texts are read from it here.
  const Size win = winSize();
  const float w = win.width, h = win.height;
  const char* font = Application::isChinese() ? "Helvetica-BoldOblique" : "Helvetica-Oblique";

  Label* stageText = Label::create(formatText(lang("第 %d 关 ", "STAGE %d "), gameData_->getStage()), font,
                                   ResolutionHelper::valueFor(40, 26, 60));
  stageText->setAnchorPoint(Point(0.5f, 0.5f));
  const Size stageSize = stageText->getContentSize();
  const float stageY = h / 2 + stageSize.height / 2 + 3 - 40;
  // The anchor is the middle, so half the text's width beyond the right edge puts it just out of
  // sight.
  stageText->setPosition(Point(w + stageSize.width / 2, stageY));
  addChild(stageText);

  Label* targetText =
      Label::create(formatText(lang("本关目标分数为 %d 分 ", "TARGET SCORE IS %d "), gameData_->getTargetScore()), font,
                    ResolutionHelper::valueFor(24, 20, 40));
  targetText->setAnchorPoint(Point(0.5f, 0.5f));
  const Size targetSize = targetText->getContentSize();
  const float targetY = h / 2 - targetSize.height / 2 - 3 - 40;
  targetText->setPosition(Point(w + targetSize.width / 2, targetY));
  addChild(targetText);

  stageText->runAction(
      Sequence::create(EaseExponentialOut::create(MoveTo::create(0.8f, Point(w / 2, stageY))), DelayTime::create(1.5f),
                       EaseExponentialIn::create(MoveTo::create(0.8f, Point(-stageSize.width, stageY))),
                       CallFuncN::create(&GameLayer::removeSender)));
  // The target text starts when the stage text has arrived, after 0.8 s. The number in the top
  // display blinks for the same second in which this text stands still.
  targetText->runAction(
      Sequence::create(DelayTime::create(0.8f), EaseExponentialOut::create(MoveTo::create(0.5f, Point(w / 2, targetY))),
                       CallFunc::create([this] { blinkTargetLabel(); }), DelayTime::create(1.0f),
                       EaseExponentialIn::create(MoveTo::create(0.8f, Point(-targetSize.width, targetY))),
                       CallFuncN::create(&GameLayer::removeSender)));

  // Both texts are gone after 3.1 s: 0.8 + 1.5 + 0.8 for the stage and 0.8 + 0.5 + 1.0 + 0.8 for
  // the target. Change this delay together with those times, or the cats will appear under the
  // texts.
  runAction(Sequence::create(DelayTime::create(3.1f), CallFunc::create([this] { showStars(); })));
}

void GameLayer::blinkTargetLabel() {
  if (targetLabel_) targetLabel_->runAction(Blink::create(1.0f, 5));
}

void GameLayer::showStars() {
  if (!starLayer_) return;
  // The board tells how long its entrance takes, and the unlock waits that long, so that no cat
  // can be chosen while it is still arriving.
  const float time = starLayer_->showStars();
  runAction(Sequence::create(DelayTime::create(time), CallFunc::create([this] { didShowStars(); })));
}

// The stage becomes playable here: the unlock also re-enables the menu through
// starLayerDidUnlock(), and the score label starts following the score.
void GameLayer::didShowStars() {
  if (starLayer_) starLayer_->starLayerUnlock();
  if (scoreLabel_) scoreLabel_->startUpdate();
}

// ---- The board view's reports ----

void GameLayer::starLayerDidLock() {
  // The buttons are shut together with the board, so quitting or opening the picker cannot cut
  // into a running animation. The back key does not pass through the menu, and pauseAction() tests
  // the lock itself.
  if (menu_) menu_->setEnabled(false);
}

void GameLayer::starLayerDidUnlock() {
  if (menu_) menu_->setEnabled(true);
}

// Shows what the selected group would earn: 5 cats give 5 * 5 * 5 = 125 points. A label from an
// earlier selection is removed first, so at most one is tracked in pointWillGetLabel_.
void GameLayer::starLayerDidSelectStars(int n) {
  if (pointWillGetLabel_) {
    pointWillGetLabel_->removeFromParentAndCleanup(true);
    pointWillGetLabel_ = nullptr;
  }
  Label* label =
      Label::create(formatText(lang("消除%d个猫猫可得%d分", "%d Cats %d Points"), n, GameData::scoreWithStarNumber(n)),
                    "Arial", ResolutionHelper::valueFor(22, 12, 40));
  label->setAnchorPoint(Point(0.5f, 0.5f));
  // The place is given relative to the score panel but the label is a child of the top node, so it
  // goes through world coordinates. As a child of that node it moves along when an ad shifts the
  // display.
  const Point world = scoreBackground_->convertToWorldSpace(
      Point(scoreBackground_->getContentSize().width / 2, ResolutionHelper::valueFor(-20, -8, -40)));
  label->setPosition(topNode_->convertToNodeSpace(world));
  label->setScale(0);
  topNode_->addChild(label);
  pointWillGetLabel_ = label;
  // The label leaves by itself after 5.2 s in a callback that also clears the member, so no
  // pointer to a removed label stays behind.
  label->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), DelayTime::create(4.0f), FadeOut::create(1.0f),
                                    CallFuncN::create([this](Node* node) { removePointWillGetLabel(node); })));
}

// Adds the whole group's points at once; the numbers flying from the cats are for show and change
// no score. A null group counts as 0 cats and adds nothing.
void GameLayer::starLayerGetScore(RefDictionary* group) {
  const int n = group ? static_cast<int>(group->count()) : 0;
  gameData_->setScore(gameData_->getScore() + GameData::scoreWithStarNumber(n));
  if (scoreLabel_) scoreLabel_->setShowScore(gameData_->getScore(), true);
  // The rest runs once per stage, on the group that reaches the target. In stage 1, with its
  // target of 1000, a score of 900 and a group of 5 cats make 1025 and clear the stage; later
  // groups find the flag set and stop here.
  if (gameData_->getIsStageCleared() || gameData_->getScore() < gameData_->getTargetScore()) return;

  gameData_->setIsStageCleared(true);
  // Raised at once, while checkAddMagicStar() reads it when the sign has come to rest.
  ++stageClearCount_;
  playEffect(kGameSoundEffectLevelCleared);

  if (stageClearSprite_) {
    stageClearSprite_->removeFromParentAndCleanup(true);
    stageClearSprite_ = nullptr;
  }
  const Size win = winSize();
  Sprite* sprite = Sprite::createWithSpriteFrameName(stageClearFrame());
  sprite->setAnchorPoint(Point(0.5f, 0.5f));
  // The sign is a child of the score panel, so the spot near the window's middle has to be turned
  // into the panel's coordinates.
  sprite->setPosition(scoreBackground_->convertToNodeSpace(
      Point(win.width / 2, win.height / 2 + ResolutionHelper::valueFor(-80, -40, -80))));
  sprite->setScale(3.0f);
  sprite->setOpacity(0);
  scoreBackground_->addChild(sprite);
  stageClearSprite_ = sprite;

  // It comes to rest where a cleared stage's sign is built.
  const Point rest(kStageClearSign.x.current(), scoreBackground_->getContentSize().height * kStageClearSign.ofWindow.y);
  // The sign shrinks in for 0.4 s, rests for 1 s and moves to its place in 0.3 s, so the fish is
  // considered about 1.7 s after the target is reached.
  sprite->runAction(
      Sequence::create(EaseIn::create(Spawn::create(StageClearScale::create(0.4f, 0.8f), FadeTo::create(0.4f, 255)), 3),
                       DelayTime::create(1.0f),
                       Spawn::create(EaseSineInOut::create(ScaleTo::create(0.3f, kStageClearSign.scale.current())),
                                     EaseSineInOut::create(StageClearMove::create(0.3f, rest))),
                       CallFunc::create([this] { checkAddMagicStar(); })));
}

// Sends the cat's own number flying to the running score. A cat that has no parent is located as
// if it stood directly in the board.
void GameLayer::starLayerWillEliminateStar(StarEliminateParam* param) {
  if (!param || !param->getStarSprite()) return;
  StarSprite* star = param->getStarSprite();
  Node* from = star->getParent() ? star->getParent() : static_cast<Node*>(starLayer_);
  if (!from || !scoreLabel_) return;

  LabelSpriteFrame* label =
      LabelSpriteFrame::create(formatText("%d", param->getNumber()).c_str(), "ScoreNumber/", kScoreTexture);
  if (!label) return;
  label->setAnchorPoint(Point(0.5f, 0.5f));
  const float scale = ResolutionHelper::valueFor(0.5f, 0.4f, 0.8f, 0.8f);
  const Point start = keptOnScreen(convertToNodeSpace(from->convertToWorldSpace(star->getPosition())),
                                   label->getContentSize().width * scale / 2);
  label->setPosition(start);
  label->setScale(scale);
  addChild(label, 1);

  // The score label's position is in the panel's coordinates while the flying number is a child of
  // this layer, hence the way through world space.
  const Point target = convertToNodeSpace(scoreBackground_->convertToWorldSpace(scoreLabel_->getPosition()));
  const float distance = std::hypot(target.x - start.x, target.y - start.y);
  // The flight time follows the distance, so numbers move at the same average speed from near and
  // far: 250 points at 500 points a second take 0.5 s. It then shrinks for another second before
  // removal.
  const float t = distance / ResolutionHelper::valueFor(500, 400, 800);
  label->runAction(Sequence::create(Spawn::create(EaseOut::create(MoveTo::create(t, target), 2),
                                                  EaseOut::create(ScaleTo::create(t, 0.3f * scale), 2)),
                                    ScaleTo::create(1.0f, 0.001f * scale),
                                    CallFuncN::create(&GameLayer::removeSender)));
}

// Closes a cleared group: the forecast label fades, the group's total rises from the given cat,
// and a large group gets a banner. Without a sprite there is no place for the total, but the other
// two still happen.
void GameLayer::starLayerDidEliminateStar(int n, StarSprite* sprite) {
  if (pointWillGetLabel_) {
    // Its running actions are stopped first, so the old sequence cannot remove it halfway through
    // this fade. The member is cleared at once, leaving the next selection free to make its own
    // label.
    pointWillGetLabel_->stopAllActions();
    pointWillGetLabel_->runAction(Sequence::create(FadeOut::create(1.0f), CallFuncN::create(&GameLayer::removeSender)));
    pointWillGetLabel_ = nullptr;
  }
  if (sprite && starLayer_) {
    LabelSpriteFrame* label = LabelSpriteFrame::create(formatText("%d", GameData::scoreWithStarNumber(n)).c_str(),
                                                       "ScoreNumber/", kScoreTexture);
    if (label) {
      label->setAnchorPoint(Point(0.5f, 0.5f));
      // It grows to its largest while it rises: at that size it must still be on the screen.
      const float largest = ResolutionHelper::valueFor(0.7f, 0.5f, 1.0f, 1.0f);
      label->setPosition(keptOnScreen(convertToNodeSpace(starLayer_->convertToWorldSpace(sprite->getPosition())),
                                      label->getContentSize().width * largest / 2));
      label->setScale(ResolutionHelper::valueFor(0.4f, 0.3f, 0.6f, 0.5f));
      addChild(label, 10);
      label->runAction(Sequence::create(EaseExponentialOut::create(Spawn::create(
                                            MoveBy::create(0.5f, Point(0, ResolutionHelper::valueFor(120, 100, 150))),
                                            ScaleTo::create(0.5f, largest))),
                                        ScaleTo::create(1.5f, ResolutionHelper::valueFor(0.3f, 0.2f, 0.4f, 0.4f)),
                                        FadeTo::create(1.0f, 0), CallFuncN::create(&GameLayer::removeSender)));
    }
  }
  showGood(n);
}

Point GameLayer::keptOnScreen(const Point& at, float halfWidth) const {
  // A number over a cat of an edge column would stand half off the screen: it moves in just enough.
  const float w = winSize().width;
  // With a number as wide as the screen the limits below would cross, so it is centred instead.
  if (halfWidth * 2 >= w) return Point(w / 2, at.y);
  // On a window 480 wide and with a half width of 30, an x of 10 becomes 30 and an x of 470
  // becomes 450; anything between those limits stays as it is. The height is not limited.
  return Point(std::min(std::max(at.x, halfWidth), w - halfWidth), at.y);
}

// The limits are tested from the highest down, so a group gets just the best banner it reaches: 17
// cats are "Excellent", 12 to 15 are "Cool". Below 8 there is neither banner nor sound.
void GameLayer::showGood(int n) {
  const char* frame = nullptr;
  if (n >= 20) {
    frame = lang("Game/Fantastic_Zh.png", "Game/Fantastic_En.png");
  } else if (n >= 16) {
    frame = lang("Game/Excellent_Zh.png", "Game/Excellent_En.png");
  } else if (n >= 12) {
    frame = lang("Game/Cool_Zh.png", "Game/Cool_En.png");
  } else if (n >= 8) {
    frame = lang("Game/Good_Zh.png", "Game/Good_En.png");
  }
  if (!frame) return;
  playEffect(kGameSoundEffectGood);
  const Size win = winSize();
  Sprite* banner = Sprite::createWithSpriteFrameName(frame);
  banner->setScale(3.0f);
  banner->setOpacity(0);
  banner->setAnchorPoint(Point(0.5f, 0.5f));
  banner->setPosition(Point(win.width / 2, win.height / 2 + 50));
  addChild(banner, 10);
  banner->runAction(Sequence::create(
      EaseIn::create(Spawn::create(ScaleTo::create(0.3f, 1.0f), FadeTo::create(0.3f, 255)), 5), Blink::create(0.5f, 5),
      DelayTime::create(1.0f), FadeOut::create(0.7f), CallFuncN::create(&GameLayer::removeSender)));
}

// Gives one fish for every second stage cleared in this scene. Callers raise stageClearCount_
// first: 1 is odd and gives nothing, 2 gives a fish. The count starts at 0 with the scene and is
// not part of the saved game.
void GameLayer::checkAddMagicStar() {
  if (stageClearCount_ % 2 != 0) return;
  GameUser* user = gameUser();
  user->setMagicStarNumber(user->getMagicStarNumber() + 1);
  playEffect(kGameSoundEffectReplace);
  if (magicFishLabel_) magicFishLabel_->reloadData();
  // An open picker shows the number of fish too, so it is refreshed along with the sign.
  if (magicStarLayer_) magicStarLayer_->updateMagicNumber();
  ReplaceParticle* particle = ReplaceParticle::create();
  // The fish is already credited at this point; without a particle or the button just the sparkle
  // is left out.
  if (!particle || !magicStarItem_) return;
  const Size item = magicStarItem_->getContentSize();
  particle->setPosition(
      convertToNodeSpace(magicStarItem_->convertToWorldSpace(Point(item.width / 2, item.height / 2))));
  addChild(particle, 10);
  // Run on the particle itself, so that no pending step outlives it.
  particle->runAction(Sequence::create(DelayTime::create(1.0f), CallFuncN::create(&GameLayer::stopParticle)));
}

// ---- End of a stage ----

void GameLayer::starLayerGameOver() {
  // Settles the stage in the model before the leftover cats are cleared on the screen. The
  // leftovers must be counted first, since goToNextStage() replaces the board.
  RefDictionary* stars = gameData_->getStars();
  const int remain = stars ? static_cast<int>(stars->count()) : 0;
  // The bonus counts towards the target: 3 cats left give 2000 - 20 * 9 = 1820 points, 10 or more
  // give none.
  gameData_->setScore(gameData_->getScore() + GameData::bonusScoreWithRemain(remain));
  if (gameData_->getScore() < gameData_->getTargetScore()) {
    // The lost game stops being the user's current one, but this layer's own reference keeps it
    // alive for a paid retry, where continueGame() sets it again.
    gameUser()->setCurrentGame(nullptr);
    gameData_->setIsGameOver(true);
  } else {
    // The target was reached through the bonus alone, so starLayerGetScore() has not counted this
    // stage. The test must precede goToNextStage(), which resets the flag.
    if (!gameData_->getIsStageCleared()) {
      ++stageClearCount_;
      checkAddMagicStar();
    }
    // From here the model is one stage ahead of the display: the old board view and the old stage
    // labels stay until enterNextStageGame() replaces them.
    gameData_->goToNextStage();
  }
  GameUser* user = gameUser();
  // Compared after the bonus has been added, for a lost stage as well as a won one.
  if (user->getHighScore() < gameData_->getScore()) user->setHighScore(gameData_->getScore());
  if (highScoreLabel_) highScoreLabel_->setString(formatText("%d", user->getHighScore()).c_str());

  if (bonusLabel_) {
    bonusLabel_->removeFromParentAndCleanup(true);
    bonusLabel_ = nullptr;
  }
  if (remainLabel_) {
    remainLabel_->removeFromParentAndCleanup(true);
    remainLabel_ = nullptr;
  }
  const Size win = winSize();
  // The text starts at the full bonus of 2000, for no cat left, and starLayerEliminateBonueStar()
  // lowers it as the leftovers go. While this label exists the key cursor is kept off the board.
  bonusLabel_ = Label::create(bonusText(GameData::bonusScoreWithRemain(0)), "Helvetica-BoldOblique",
                              ResolutionHelper::valueFor(34, 24, 60));
  bonusLabel_->setScale(0.8f);
  bonusLabel_->setAnchorPoint(Point(0.5f, 0.5f));
  bonusLabel_->setPosition(topNode_->convertToNodeSpace(Point(win.width / 2, win.height / 2 - 40)));
  topNode_->addChild(bonusLabel_);

  remainLabel_ = Label::create(formatText(lang("剩余 %d 个猫猫未消除 ", "%d CATS REMAINING "), remain),
                               "Helvetica-BoldOblique", ResolutionHelper::valueFor(24, 16, 40));
  remainLabel_->setAnchorPoint(Point(0.5f, 0.5f));
  remainLabel_->setPosition(
      topNode_->convertToNodeSpace(Point(win.width / 2, win.height / 2 + ResolutionHelper::valueFor(-70, -65, -100))));
  topNode_->addChild(remainLabel_);
  remainLabel_->runAction(Blink::create(0.7f, 5));
}

void GameLayer::starLayerEliminateBonueStar(int bonus) {
  // The previous value lets the step down to zero show once and keeps later zeros quiet. With 9
  // cats counted the bonus is 380 and with 10 it is 0: that step changes the text and makes a
  // sound, while the eleventh cat, going from 0 to 0, does neither.
  if (bonus > 0 || g_previousBonus > 0) {
    if (bonusLabel_) {
      bonusLabel_->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.1f, 1.0f)),
                                              EaseSineIn::create(ScaleTo::create(0.12f, 0.8f))));
      bonusLabel_->setString(bonusText(bonus));
    }
    if (GameSound* s = sound()) s->playEliminateEffect(1);
  }
  g_previousBonus = bonus;
}

// Moves the bonus into the running score on the screen and then goes on to enterNextStageGame().
// The model already holds the sum; just the two labels are counted here.
void GameLayer::starLayerDidEliminateBonusStar(int bonus) {
  // There is nothing to count over, so the result just stands for 2 seconds.
  if (bonus < 1) {
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { enterNextStageGame(); })));
    return;
  }
  // The count runs at 500 points a second but takes at least half a second: 1820 points take 3.64
  // s.
  const float t = std::max(static_cast<float>(bonus) / 500.0f, 0.5f);
  if (bonusLabel_) {
    const Point world = scoreBackground_->convertToWorldSpace(
        Point(scoreBackground_->getContentSize().width / 2, ResolutionHelper::valueFor(-20, -16, -30)));
    LabelAction* count = LabelAction::create(t, bonus, 0);
    if (count) count->setIsBonusAction(true);
    bonusLabel_->runAction(
        Sequence::create(DelayTime::create(0.5f),
                         EaseSineInOut::create(MoveTo::create(0.5f, topNode_->convertToNodeSpace(world))), count));
  }
  // Without a score label the flow must still go on, after the same total time: 1 s before the
  // count, t for it and 1 s after.
  if (!scoreLabel_) {
    runAction(Sequence::create(DelayTime::create(2.0f + t), CallFunc::create([this] { enterNextStageGame(); })));
    return;
  }
  // The label's own updating is stopped so that it does not compete with the counting action;
  // enterNextStageGame() starts it again. The delay of 1 s matches the bonus label's wait and move
  // of 0.5 s each, so one number falls while the other rises.
  scoreLabel_->stopUpdate();
  scoreLabel_->runAction(Sequence::create(
      DelayTime::create(1.0f), LabelAction::create(t, scoreLabel_->getCurrentShowScore(), gameData_->getScore()),
      DelayTime::create(1.0f), CallFunc::create([this] { enterNextStageGame(); })));
}

// Where the won and the lost stage part. The score label is set to the exact score first, then the
// signs of the old stage fade, and then either the retry question or the next board follows.
void GameLayer::enterNextStageGame() {
  if (scoreLabel_) {
    scoreLabel_->setShowScore(gameData_->getScore(), false);
    scoreLabel_->startUpdate();
  }
  auto fadeAway = [](Node* node) {
    if (!node) return;
    // Old actions must end first, or a blink or count still running would work against the fade.
    node->stopAllActions();
    node->runAction(Sequence::create(FadeTo::create(0.2f, 0), CallFuncN::create(&GameLayer::removeSender)));
  };
  fadeAway(stageClearSprite_);
  fadeAway(bonusLabel_);
  fadeAway(remainLabel_);
  // The nodes live on until their fade ends, but the members are cleared now, so that later code
  // does not touch nodes about to be removed. Clearing bonusLabel_ also lets the key cursor reach
  // the board again.
  stageClearSprite_ = nullptr;
  bonusLabel_ = nullptr;
  remainLabel_ = nullptr;
  if (gameData_->getIsGameOver()) {
    checkContinueGame();
    return;
  }
  replaceStarLayer();
  updateStageLabels();
  showStageStart();
}

// Swaps in a view of the model's present board at the old view's position. Call it after the model
// has changed, as the new view is built from gameData_.
void GameLayer::replaceStarLayer() {
  Point position(0, 0);
  if (starLayer_) {
    position = starLayer_->getPosition();
    // The old view is cut off before it is removed, so it cannot report into the new stage.
    starLayer_->setStarLayerDelegate(nullptr);
    starLayer_->removeFromParentAndCleanup(true);
    starLayer_ = nullptr;
  }
  starLayer_ = StarLayer::create(gameData_);
  if (!starLayer_) {
    log(LogLevel::Error, "GameLayer: the board view could not be built");
    // starLayer_ stays null here, which is why the other methods test it before use.
    return;
  }
  starLayer_->setAnchorPoint(Point(0, 0));
  starLayer_->setPosition(position);
  starLayer_->setStarLayerDelegate(this);
  addChild(starLayer_, 1);
  // Locked after the delegate is set, as in init(), so that the menu is shut until the cats have
  // appeared.
  starLayer_->starLayerLock();
}

void GameLayer::updateStageLabels() {
  if (stageLabel_) stageLabel_->setString(formatText("%d", gameData_->getStage()).c_str());
  if (targetLabel_) targetLabel_->setString(formatText("%d", gameData_->getTargetScore()).c_str());
}

// ---- The continue question, the paid retry and game over ----

void GameLayer::checkContinueGame() {
  // With 4 fish or fewer the question is not asked and the game ends directly; with 5 it is.
  if (gameUser()->getMagicStarNumber() < kContinuePrice) {
    checkSubmitScore();
    return;
  }
  askQuestion(kAlertTagContinue,
              lang("未达到过关分数，闯关失败。是否愿意花5个魔法鱼继续接关挑战?",
                   "Failed to win the target score. Do you want to pay 5 Magic Fish to try stage again?"));
}

// Opens a dialog whose tag tells alertLayerDidPressedButtonIndex() what was asked. An earlier
// dialog is let go first, as the scene holds one at a time.
void GameLayer::askQuestion(int tag, const std::string& text) {
  setAlertLayer(nullptr);
  ZVAlertLayer* alert = ZVAlertLayer::create(text.c_str());
  if (!alert) {
    // Without a dialog the question cannot be answered; take the cancel path so the flow goes on.
    log(LogLevel::Error, "GameLayer: the question dialog could not be built");
    if (tag == kAlertTagContinue) checkSubmitScore();
    return;
  }
  // A touch beside the dialog must not close it, because the flow goes on just from an answer.
  alert->setCanTouchToDismiss(false);
  alert->setDelegate(this);
  alert->showInNode(this, tag);
  setAlertLayer(alert);
}

// The layer keeps its own reference to the dialog, so the pointer stays valid even after the
// dialog has left the scene. Passing null gives the reference back.
void GameLayer::setAlertLayer(ZVAlertLayer* alert) {
  assignRetained(alertLayer_, alert);
}

void GameLayer::checkSubmitScore() {
  showGameOver();
}

void GameLayer::continueGame() {
  GameUser* user = gameUser();
  if (user->getMagicStarNumber() < kContinuePrice) {
    // The fish went elsewhere while the question was open: no retry on credit.
    checkSubmitScore();
    return;
  }
  // The price is taken before the stage is rebuilt: 7 fish become 2. The game is then made the
  // user's current one again, which starLayerGameOver() had undone.
  user->setMagicStarNumber(user->getMagicStarNumber() - kContinuePrice);
  user->setCurrentGame(gameData_);
  if (magicFishLabel_) magicFishLabel_->reloadData();
  // Puts the score back to the value at the start of the stage, clears the flags and draws a new
  // board. It has to come before the view, the score and the labels below, which read from it.
  gameData_->backToBeginGameState();
  replaceStarLayer();
  if (scoreLabel_) scoreLabel_->setShowScore(gameData_->getScore(), false);
  updateStageLabels();
  showStageStart();
}

void GameLayer::showGameOver() {
  playEffect(kGameSoundEffectGameOver);
  const Size win = winSize();
  Sprite* sprite = ScreenLayout::place(kGameOverSign, this, win);
  // The sign is placed at scale 0 and opacity 0, so it turns in twice (720 degrees) within a
  // second. It stands for 3 s, and then gameOverAction() receives it for its fade.
  sprite->runAction(
      Sequence::create(Spawn::create(RotateBy::create(1.0f, 720), FadeIn::create(1.0f), ScaleTo::create(1.0f, 1.0f)),
                       DelayTime::create(3.0f), CallFuncN::create([this](Node* node) { gameOverAction(node); })));
}

// Clears the screen for the menu: the board goes at once, the sign fades and the top display
// slides out in 0.7 s, and the scene changes after 1 s, when both have finished.
void GameLayer::gameOverAction(Node* sprite) {
  if (starLayer_) {
    starLayer_->setStarLayerDelegate(nullptr);
    starLayer_->removeFromParentAndCleanup(true);
    starLayer_ = nullptr;
  }
  if (sprite) {
    sprite->runAction(Sequence::create(FadeTo::create(0.7f, 0), CallFuncN::create(&GameLayer::removeSender)));
  }
  // Stops a slide still running from showTopItems(), which would pull the node the other way.
  topNode_->stopAllActions();
  topNode_->runAction(EaseExponentialIn::create(MoveTo::create(0.7f, Point(0, winSize().height + 300))));
  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { backToMainMenu(); })));
}

void GameLayer::willBackToMainMenu() {
  topNode_->stopAllActions();
  topNode_->runAction(EaseExponentialIn::create(MoveTo::create(0.7f, Point(0, winSize().height + 300))));
  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { backToMainMenu(); })));
}

void GameLayer::backToMainMenu() {
  // The scene may be replaced just once, even if two delayed calls arrive, as from the end of a
  // game and from the quit button.
  if (hasLeftForMainMenu_) return;
  hasLeftForMainMenu_ = true;
  Director::shared().replaceScene(MainMenuLayer::scene());
}

// For the retry question button 1 pays and button 0 ends the game. Other tags, such as that of a
// notice, need no action beyond letting the dialog go.
void GameLayer::alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int index) {
  if (alert && alert->getTag() == kAlertTagContinue) {
    if (index == 1) {
      continueGame();
    } else if (index == 0) {
      checkSubmitScore();
    }
  }
  // Let go just if it is still the held dialog, so that one opened by the handling above is not
  // dropped in its place.
  if (alert && alertLayer_ == alert) setAlertLayer(nullptr);
}

// A notice may appear just while the game is at rest: board unlocked, buttons enabled, no dialog,
// picker or store prompt open, and the scene not on its way out.
bool GameLayer::canShowPlayerNotice() const {
  if (!starLayer_ || starLayer_->getIsLock() || alertLayer_ || magicStarLayer_ || hasLeftForMainMenu_) return false;
  if (!menu_ || !menu_->isEnabled() || gameData_->getIsGameOver()) return false;
  // The store prompt is not kept in a member, so it has to be looked for among the children.
  for (Node* child : getChildren())
    if (dynamic_cast<StoreAlertLayer*>(child)) return false;
  return true;
}

void GameLayer::showPlayerNotice(const std::string& message) {
  ZVAlertLayer* alert = ZVAlertLayer::createNotice(message);
  if (!alert) return;
  // Held as the scene's dialog, so that the back key closes it and the board waits under it.
  alert->setCanTouchToDismiss(false);
  alert->setDelegate(this);
  alert->showInNode(this, kAlertTagNotice);
  setAlertLayer(alert);
}

// ---- Heads-up display, buttons, touches and the back key ----

float GameLayer::adOffset(bool adKnown) const {
  // The display moves down by the ad's height, but not so far that it would cover the ten rows of
  // the board. On a window 800 high, with cells of 48 and a display of 180, the room is 800 - 480
  // - 180 = 140: an ad of 50 moves it by 50, one of 200 by 140. Negative room counts as 0.
  if (!adKnown) return 0;
  float a = ResolutionHelper::sharedResolutionHelper()->getAdHeight();
  const float room = winSize().height - gameData_->getCellSize() * 10 - topNode_->getContentSize().height;
  if (a > room) a = room > 0 ? room : 0;
  return a;
}

// Slides the top display to its place, lower when an ad is known. Earlier slides are stopped
// first, since this may be called again while one is running.
void GameLayer::showTopItems() {
  topNode_->stopAllActions();
  const bool adKnown = DataSource::sharedDataSource()->getDidReceiveAd();
  const float a = adOffset(adKnown);
  if (adKnown) isTopItemsMovedForAd_ = true;
  const float h = winSize().height;
  topNode_->runAction(EaseExponentialOut::create(MoveTo::create(0.8f, Point(0, h - a))));
  // An open picker hangs from the same top edge, so it is shown again at the shifted height.
  if (magicStarLayer_) {
    magicStarLayer_->stopAllActions();
    magicStarLayer_->showInNode(this, Point(0, h - magicStarLayer_->getContentSize().height - a));
  }
}

void GameLayer::didReceiveAd(RefObject* /*object*/) {
  // The display makes room for an ad once; further ad reports leave it where it is.
  if (!isTopItemsMovedForAd_) showTopItems();
}

void GameLayer::didGetMagicFish(RefObject* /*object*/) {
  if (magicFishLabel_) magicFishLabel_->reloadData();
}

void GameLayer::soundAction(RefObject* toggle) {
  auto* item = dynamic_cast<MenuItemToggle*>(toggle);
  AppSetting* setting = DataSource::sharedDataSource()->getAppSetting();
  // Index 0 is the sound-on picture. A sender that is not a toggle takes the other branch and
  // turns the sound off.
  if (item && item->getSelectedIndex() == 0) {
    setting->setIsSoundOn(true);
    if (GameSound* s = sound()) s->playBackground(kGameSoundBackgroundGame);
  } else {
    setting->setIsSoundOn(false);
    if (GameSound* s = sound()) s->stopBackground();
  }
}

void GameLayer::pauseAction(RefObject* /*item*/) {
  // Needed although a locked board disables the menu, because keyBackClicked() calls this method
  // directly.
  if (starLayer_ && starLayer_->getIsLock()) return;
  // The lock alone would not mark the way out, so this flag keeps a second press from starting the
  // exit again.
  if (isBackingToMainMenu_) return;
  setAlertLayer(nullptr);
  GameUser* user = gameUser();
  // The high score is brought up to date before saveDataSource() below, so that the points of an
  // unfinished stage count for it.
  if (user->getHighScore() < gameData_->getScore()) user->setHighScore(gameData_->getScore());
  playEffect(kGameSoundEffectButton);
  isBackingToMainMenu_ = true;
  if (starLayer_) {
    // The selection is dropped first, and the lock then shuts the board and the menu before the
    // cats start to go.
    starLayer_->unselectAllSelectedStars();
    starLayer_->starLayerLock();
    starLayer_->eliminateAllStarSprites();
  }
  DataSource::saveDataSource();
  // The cats get 2 s to leave; willBackToMainMenu() then takes another second for the display, so
  // the menu comes about 3 s after the press.
  runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { willBackToMainMenu(); })));
}

void GameLayer::magicStarAction(RefObject* /*item*/) {
  playEffect(kGameSoundEffectSelectStar);
  if (starLayer_) starLayer_->unselectAllSelectedStars();
  // An open picker is removed and a fresh one built, so pressing the button twice cannot stack two
  // of them.
  if (magicStarLayer_) {
    magicStarLayer_->removeFromParentAndCleanup(true);
    magicStarLayer_ = nullptr;
  }
  // Either sign of an ad counts, so the picker lines up with a display that has already moved
  // down.
  const bool adKnown = DataSource::sharedDataSource()->getDidReceiveAd() || isTopItemsMovedForAd_;
  const float a = adOffset(adKnown);
  magicStarLayer_ = MagicStarLayer::create();
  if (!magicStarLayer_) return;
  magicStarLayer_->setDelegate(this);
  magicStarLayer_->showInNode(this, Point(0, winSize().height - magicStarLayer_->getContentSize().height - a));
}

void GameLayer::magicStarLayerDidDismiss() {
  magicStarLayer_ = nullptr;
}

void GameLayer::magicStarLayerTouch(const Point& location, StarValue value) {
  if (!magicStarLayer_) return;
  // The picker's rule charges one fish and recolours the cat; an empty cell or a point off the board
  // charges nothing.
  if (MagicStarLayer::replaceStarWithTouch(starLayer_, location, value)) {
    if (magicFishLabel_) magicFishLabel_->reloadData();
    magicStarLayer_->dismiss();
  } else {
    // Nothing was replaced, so the picker closes and the member is cleared here, without waiting
    // for magicStarLayerDidDismiss().
    magicStarLayer_->dismiss();
    magicStarLayer_ = nullptr;
  }
}

void GameLayer::touchesBegan(const std::vector<Touch*>& touches) {
  Layer::touchesBegan(touches);
  // Just the first touch counts, and there may be no board while the game is ending or after one
  // could not be built.
  if (touches.empty() || !touches.front() || !starLayer_) return;
  starLayer_->touchAtPosition(starLayer_->convertTouchToNodeSpace(touches.front()));
}

void GameLayer::keyBackClicked() {
  // The key acts on the topmost thing: first a store prompt, then the dialog, and with neither
  // open it starts the way back to the menu.
  if (StoreAlertLayer::dismissInNode(this)) return;
  if (!alertLayer_) {
    pauseAction(nullptr);
    return;
  }
  // The key is ignored while either flag is set, so that a dialog in one of those states is not
  // answered from here.
  if (alertLayer_->getIsShow() || alertLayer_->getIsDismiss()) return;
  ZVAlertLayer* alert = alertLayer_;
  // The answer below makes the scene let go of the dialog, which dismiss() still needs afterwards,
  // so a reference is held across these calls.
  alert->retain();
  // Leaving the retry question counts as declining it; without an answer the flow would stop here
  // with a lost game. A notice just closes.
  if (alert->getTag() == kAlertTagContinue) alertLayerDidPressedButtonIndex(alert, 0);
  setAlertLayer(nullptr);
  alert->dismiss();
  alert->release();
}

// ---- Call-back helpers ----

void GameLayer::removeSender(Node* node) {
  if (node) node->removeFromParentAndCleanup(true);
}

void GameLayer::removePointWillGetLabel(Node* node) {
  // Compared first, so that the end of an older label does not clear the pointer to a newer one.
  if (node && node == pointWillGetLabel_) pointWillGetLabel_ = nullptr;
  removeSender(node);
}

// Stops the emission before the node is removed. A node of another kind is simply removed.
void GameLayer::stopParticle(Node* particle) {
  auto* system = dynamic_cast<ParticleSystemQuad*>(particle);
  if (system) system->stopSystem();
  removeSender(particle);
}
