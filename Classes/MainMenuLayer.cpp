// The main menu scene: builds the landscape and buttons per profile, fades them in and out, runs the
// entry rule, follows the ad banner and handles the back key.
#include "MainMenuLayer.h"

#include <cstdlib>
#include <string>

#include "AppInfo.h"
#include "AppSetting.h"
#include "DataSource.h"
#include "FeatureAlertLayer.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameSound.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "LabelSpriteFrame.h"
#include "NotificationNames.h"
#include "NumberInt.h"
#include "PlayerNotice.h"
#include "ResolutionHelper.h"
#include "ScreenLayout.h"
#include "StoreAlertLayer.h"
#include "ZVAdKitHelper.h"
#include "ZVAlertLayer.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefInteger.h"
#include "core/Application.h"
#include "core/Director.h"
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

// Runs the main menu from its entrance to the change of scene. init() lays out the parts by table,
// most of them transparent or outside the window, with the buttons switched off;
// onEnterTransitionDidFinish() brings them in and decides between rating prompt, ad and feature
// alert. Leaving goes through leaveWith(), which notes the pending action, fades the menu out and
// lets didDismissItems() start or continue the game. An ad banner shifts the layout once, guarded
// by laidOutForAd_. Sprite frames are shared by the menus alive and dropped with the last of them.
const Color3B kPressedTint(128, 128, 128);
// The turning light and the drifting clouds move a few pixels a second: this many frames a second
// show them smoothly enough, and a menu on which nothing else moves costs next to nothing.
constexpr double kSceneryFrameInterval = 1.0 / 6;

// A uniform number in [0, 1): a 31-bit draw of the one generator divided by 2^31. Kept in double:
// as a float the largest draws would round up to 1.
double random01() {
  return static_cast<double>(lrand48()) / 2147483648.0;
}

Sprite* frameSprite(const char* name) {
  return Sprite::createWithSpriteFrameName(name);
}

Sprite* tintedFrameSprite(const char* name) {
  Sprite* sprite = Sprite::createWithSpriteFrameName(name);
  sprite->setColor(kPressedTint);
  return sprite;
}

// Null nodes are skipped, so callers can list parts that may be absent, such as a cloud. A delay
// of 0 runs the bare fade without a sequence.
void fadeTo(Node* node, float delay, float duration, uint8_t opacity) {
  if (!node) return;
  if (delay > 0) {
    node->runAction(Sequence::create({DelayTime::create(delay), FadeTo::create(duration, opacity)}));
  } else {
    node->runAction(FadeTo::create(duration, opacity));
  }
}

// Accepts both integer wrappers. Null or another type gives 0, which showCloud() refuses as out of
// range.
int cloudNumber(RefObject* object) {
  if (auto* n = dynamic_cast<NumberInt*>(object)) return n->getIntValue();
  if (auto* n = dynamic_cast<RefInteger*>(object)) return n->getValue();
  return 0;
}

// The menu's scenery.
const LayoutElement kBackground = LayoutElement::file("Splash/Splash.jpg").inWindow(0.5f, 0.5f);
// The stars, like the logo and the buttons, start at opacity 0 and stay unseen until
// showAllItems() fades them in.
const LayoutElement kStar1 =
    LayoutElement::frame("MainMenu/Star1.png").at({38, 54, 37}, {675, 411, 1079}).withOpacity(0).depth(1);
const LayoutElement kStar2 =
    LayoutElement::frame("MainMenu/Star2.png").at({110, -20, 156}, {654, 335, 1042}).withOpacity(0).depth(1);
const LayoutElement kStar3 =
    LayoutElement::frame("MainMenu/Star3.png").anchored(0, 0.5f).at(0, {453, 248, 720}).withOpacity(0).depth(1);
// The banner factor lowers the logo by half the banner's height: with the first value and a banner
// of 50, y = 570 - 25 = 545. didReceiveAd() repeats this sum from the same fields.
const LayoutElement kLogo = LayoutElement::frame("MainMenu/Logo.png")
                                .inWindow(0.5f, 0)
                                .at(0, {570, 342, 930})
                                .byBanner(-0.5f)
                                .withOpacity(0)
                                .depth(2);
// Starts half its own height above the window's top, out of sight; showAllItems() then moves it to
// kMoonRisenY.
const LayoutElement kMoon =
    LayoutElement::frame("MainMenu/Moon.png").inWindow(0, 1).at({380, 267, 590}, 0).byOwnSize(0, 0.5f).depth(1);
// Starts its full height below the window's bottom edge, and showAllItems() slides it up to y = 0.
const LayoutElement kHouse =
    LayoutElement::frame("MainMenu/House.png").anchored(0.5f, 0).inWindow(0.5f, 0).byOwnSize(0, -1).depth(1);
const LayoutElement kLight =
    LayoutElement::file("MainMenu/MainLight.pvr.ccz").inWindow(0.5f, 0).scaled({1, 1.2f, 1.6f}).withOpacity(0);
// The first button of the column and the first of the icon row; the others follow at fixed steps.
const LayoutElement kNewGameButton =
    LayoutElement::node().inWindow(0.5f, 0).at(0, {362, 220, 600}).byBanner(-0.5f).withOpacity(0);
const LayoutElement kSupportButton = LayoutElement::node().at({32, 24, 50}, {32, 24, 50}).withOpacity(0);
// The high-score panel under the window's top by the margin and the banner; the sound button at the
// window's right, level with the panel's middle.
const LayoutElement kHighScorePanel = LayoutElement::frame("MainMenu/MainHighScoreBG.png")
                                          .anchored(0, 1)
                                          .inWindow(0, 1)
                                          .at(4, {-8, -8, -16})
                                          .byBanner(-1)
                                          .withOpacity(0)
                                          .depth(2);
const LayoutElement kSoundButton = LayoutElement::node()
                                       .anchored(1, 0.5f)
                                       .inWindow(1, 0)
                                       .at({-4, -4, 4}, 0)
                                       .withOpacity(0)
                                       .fromReference({0, 1}, {0, -0.5f});
// The moon's height once it has risen (then half the banner's reach lower).
const ProfileValue kMoonRisenY = {700, 415, 1110};
// Negative, as the column runs downwards. With the first values and no banner the three buttons
// stand at 362, 270 and 178. didReceiveAd() uses the same step, so the column keeps its spacing
// when it moves.
const ProfileValue kRowStep = {-92, -60, -146};
// Holds no position of its own: the rows for "continue" and the store each hang it one step below
// the button before them.
const LayoutElement kButtonBelow =
    LayoutElement::node().inWindow(0.5f, 0).withOpacity(0).fromReference({0, 1}, {0, 0}, 0, kRowStep);
const LayoutElement kIconRight = LayoutElement::node().withOpacity(0).fromReference({1, 1}, {0, 0}, {60, 45, 80});

// The whole menu as one table, in the order it is built: the high-score panel with its number right
// of its title, the scenery, the button column stepping down from "new game", the sound button level
// with the panel's middle, and the icon row stepping right from "support".
enum MenuSlot {
  kMenuRoot,
  kMenuBackground,
  kMenuPanel,
  kMenuPanelTitle,
  kMenuHighScore,
  kMenuStar1,
  kMenuStar2,
  kMenuStar3,
  kMenuLogo,
  kMenuVersion,
  kMenuButtons,
  kMenuSound,
  kMenuNewGame,
  kMenuContinue,
  kMenuStore,
  kMenuSupport,
  kMenuReview,
  kMenuGift,
  kMenuMoon,
  kMenuHouse,
  kMenuLight,
  kMenuSlots
};
// A row that refers to another by from() stands after it, since the reference must already be
// placed. Keep that order when adding rows: moving "continue" above "new game" would leave it
// nothing to step down from.
const LayoutRow kMenuRows[] = {
    LayoutRow::inScreen(kMenuBackground, kMenuRoot, kBackground),
    LayoutRow::inScreen(kMenuPanel, kMenuRoot, kHighScorePanel),
    LayoutRow::onPanel(kMenuPanelTitle, kMenuPanel,
                       LayoutElement::frame("MainMenu/MainHighScore_En.png", "MainMenu/MainHighScore_Zh.png")
                           .anchored(0, 0.5f)
                           .at(4, 0)
                           .byOwnSize(0, 0.5f)
                           .withOpacity(0)),
    LayoutRow::onPanel(kMenuHighScore, kMenuPanel,
                       LayoutElement::node()
                           .anchored(0, 0.5f)
                           .inWindow(0, 0.5f)
                           .at(0, {-2, -1, -3})
                           .scaled(MainMenuLayer::kHighScoreDigitScale)
                           .withOpacity(0)
                           .rightOfReference(4))
        .from(kMenuPanelTitle),
    LayoutRow::inScreen(kMenuStar1, kMenuRoot, kStar1),
    LayoutRow::inScreen(kMenuStar2, kMenuRoot, kStar2),
    LayoutRow::inScreen(kMenuStar3, kMenuRoot, kStar3),
    LayoutRow::inScreen(kMenuLogo, kMenuRoot, kLogo),
    LayoutRow::inScreen(
        kMenuVersion, kMenuRoot,
        LayoutElement::node().anchored(1, 0).inWindow(1, 0).at(-10, {10, 10, 20}).withOpacity(0).depth(3)),
    LayoutRow::inScreen(kMenuButtons, kMenuRoot, LayoutElement::node().depth(3)),
    LayoutRow::inScreen(kMenuSound, kMenuButtons, kSoundButton).from(kMenuPanel),
    LayoutRow::inScreen(kMenuNewGame, kMenuButtons, kNewGameButton),
    LayoutRow::inScreen(kMenuContinue, kMenuButtons, kButtonBelow).from(kMenuNewGame),
    LayoutRow::inScreen(kMenuStore, kMenuButtons, kButtonBelow).from(kMenuContinue),
    LayoutRow::inScreen(kMenuSupport, kMenuButtons, kSupportButton),
    LayoutRow::inScreen(kMenuReview, kMenuButtons, kIconRight).from(kMenuSupport),
    LayoutRow::inScreen(kMenuGift, kMenuButtons, kIconRight).from(kMenuReview),
    LayoutRow::inScreen(kMenuMoon, kMenuRoot, kMoon),
    LayoutRow::inScreen(kMenuHouse, kMenuRoot, kHouse),
    LayoutRow::inScreen(kMenuLight, kMenuRoot, kLight),
};

void playButtonSound() {
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectButton);
}

// Menus alive: the last one to go releases the menu's pictures (several exist while scenes change hands).
int gMenusAlive = 0;

}  // namespace

Scene* MainMenuLayer::scene() {
  return scene(true);
}

// The flag is set before the layer can enter, because onEnterTransitionDidFinish() reads it. If
// the layer cannot be made, the empty scene is returned.
Scene* MainMenuLayer::scene(bool shouldShowInterstitialAd) {
  Scene* scene = Scene::create();
  MainMenuLayer* layer = MainMenuLayer::create();
  if (!scene || !layer) return scene;
  layer->setShouldShowInterstitialAd(shouldShowInterstitialAd);
  scene->addChild(layer);
  return scene;
}

MainMenuLayer* MainMenuLayer::create() {
  return createAutoreleased<MainMenuLayer>();
}

// holdsResources_ keeps the count even: a layer whose init() failed before loading was not counted
// and must not take one off.
MainMenuLayer::~MainMenuLayer() {
  NotificationCenter::shared().removeAllObservers(this);
  if (holdsResources_ && --gMenusAlive == 0) unloadResources();
}

// Gives 0 until a banner has arrived, so the same position formulas serve with and without one.
float MainMenuLayer::adHeight() const {
  return DataSource::sharedDataSource()->getDidReceiveAd() ? ResolutionHelper::sharedResolutionHelper()->getAdHeight()
                                                           : 0.0f;
}

// The y of the panel's top edge, as the panel is anchored there. In a window 960 high with a
// margin of -8 and a banner of 50 it is 960 - 8 - 50 = 902.
float MainMenuLayer::panelY(float a) const {
  const float h = Director::shared().getWinSize().height;
  return h + kHighScorePanel.y.current() + a * kHighScorePanel.ofAd;
}

Sprite* MainMenuLayer::getStar(int n) const {
  switch (n) {
    case 1:
      return star1_;
    case 2:
      return star2_;
    case 3:
      return star3_;
    default:
      return nullptr;
  }
}

// Clouds are numbered from 1 while the array starts at 0; a number outside 1 to 3 gives null.
Sprite* MainMenuLayer::getCloud(int n) const {
  return n >= 1 && n <= 3 ? clouds_[n - 1] : nullptr;
}

void MainMenuLayer::loadResources() {
  SpriteFrameCache::shared().addSpriteFramesWithFile("MainMenu/MainMenu.plist");
  SpriteFrameCache::shared().addSpriteFramesWithFile("Normal/ScoreNumber.plist");
  // The engine's textures have no mipmap levels; the digits are drawn with plain linear filtering.
  TextureCache::shared().addImage("Normal/ScoreNumber.png");
}

void MainMenuLayer::unloadResources() {
  // The big pictures only the menu shows; the digits stay, the game scene draws them too. Sprites still
  // showing one keep it until they go; the renderer then frees what it uploaded.
  SpriteFrameCache::shared().removeSpriteFramesFromFile("MainMenu/MainMenu.plist");
  TextureCache& textures = TextureCache::shared();
  for (const char* picture :
       {"MainMenu/MainMenu.pvr.ccz", "MainMenu/MainLight.pvr.ccz", "MainMenu/Cloud.png", "Splash/Splash.jpg"})
    textures.removeTextureForKey(picture);
}

bool MainMenuLayer::init() {
  if (!Layer::init()) return false;
  // Has to come first: the sprites below are made from frame names that these sheets bring in.
  loadResources();
  // Counts this layer once, even if init() should run again, to match the single decrement in the
  // destructor.
  if (!holdsResources_) {
    holdsResources_ = true;
    ++gMenusAlive;
  }

  DataSource* data = DataSource::sharedDataSource();
  const float a = adHeight();
  // Remembers which banner state the layout was made for. onEnter() and didReceiveAd() compare
  // against it, so the shift for the banner is made once.
  laidOutForAd_ = data->getDidReceiveAd();
  const Size win = Director::shared().getWinSize();
  const bool zh = Application::isChinese();

  // Nodes made by hand go into their slots before the build. The slots of picture rows stay null
  // here, are filled by the build and are read back after it.
  Node* slots[kMenuSlots] = {};
  slots[kMenuRoot] = this;

  const std::string best = std::to_string(data->getGameUser()->getHighScore());
  highScoreNumber_ = LabelSpriteFrame::create(best, "TopNumber/", "Normal/ScoreNumber.png");
  // Without the digit sheet the number is written in a plain font rather than left out.
  if (!highScoreNumber_) highScoreNumber_ = Label::create(best, "Arial", ResolutionHelper::valueFor(30, 20, 44));
  highScoreNumber_->setColor(Color3B(255, 0, 0));
  slots[kMenuHighScore] = highScoreNumber_;

  AppInfo* info = data->getAppInfo();
  versionLabel_ = Label::create(info->getCurrentAppVersion(), "Arial", ResolutionHelper::valueFor(15, 12, 22));
  slots[kMenuVersion] = versionLabel_;

  menu_ = Menu::create();
  slots[kMenuButtons] = menu_;

  MenuItemSprite* soundOn =
      MenuItemSprite::create(frameSprite("MainMenu/MainSoundOn.png"), tintedFrameSprite("MainMenu/MainSoundOn.png"));
  MenuItemSprite* soundOff =
      MenuItemSprite::create(frameSprite("MainMenu/MainSoundOff.png"), tintedFrameSprite("MainMenu/MainSoundOff.png"));
  soundItem_ = MenuItemToggle::createWithItems({soundOn, soundOff}, [this](RefObject* s) { soundAction(s); });
  // Index 0 is the "on" picture and 1 the "off" one; soundAction() reads the index by the same
  // rule.
  soundItem_->setSelectedIndex(data->getAppSetting()->getIsSoundOn() ? 0 : 1);
  // Lets the fade on the toggle reach the two sprites' items inside it, which draw the picture.
  soundItem_->setCascadeOpacityEnabled(true);
  slots[kMenuSound] = soundItem_;

  newGameItem_ = MenuItemSprite::create(frameSprite(zh ? "MainMenu/NewGame_Zh.png" : "MainMenu/NewGame_En.png"),
                                        frameSprite(zh ? "MainMenu/NewGameOn_Zh.png" : "MainMenu/NewGameOn_En.png"),
                                        [this](RefObject* s) { newGameAction(s); });
  slots[kMenuNewGame] = newGameItem_;

  continueItem_ =
      MenuItemSprite::create(frameSprite(zh ? "MainMenu/Continue_Zh.png" : "MainMenu/Continue_En.png"),
                             frameSprite(zh ? "MainMenu/ContinueOn_Zh.png" : "MainMenu/ContinueOn_En.png"),
                             frameSprite(zh ? "MainMenu/ContinueDisable_Zh.png" : "MainMenu/ContinueDisable_En.png"),
                             [this](RefObject* s) { continueGameAction(s); });
  // Without a game in progress the button shows its third, disabled picture and cannot be pressed.
  continueItem_->setEnabled(data->getGameUser()->hasGameInProgress());
  slots[kMenuContinue] = continueItem_;

  const int channel = getChannel();
  // The same two channels lead to the store in leaderboardAction(), so picture and action have to
  // change together. The English picture is the same for both kinds.
  const bool paidStore = channel == 0 || channel == 4;
  const char* storeNormal = "MainMenu/Store_En.png";
  const char* storePressed = "MainMenu/StoreOn_En.png";
  if (zh) {
    storeNormal = paidStore ? "MainMenu/Store_Zh.png" : "MainMenu/StoreFree_Zh.png";
    storePressed = paidStore ? "MainMenu/StoreOn_Zh.png" : "MainMenu/StoreFreeOn_Zh.png";
  }
  storeItem_ = MenuItemSprite::create(frameSprite(storeNormal), frameSprite(storePressed),
                                      [this](RefObject* s) { leaderboardAction(s); });
  slots[kMenuStore] = storeItem_;

  supportItem_ = MenuItemSprite::create(frameSprite("MainMenu/Support.png"), tintedFrameSprite("MainMenu/Support.png"),
                                        [this](RefObject* s) { supportAction(s); });
  slots[kMenuSupport] = supportItem_;
  reviewItem_ = MenuItemSprite::create(frameSprite("MainMenu/Review.png"), tintedFrameSprite("MainMenu/Review.png"),
                                       [this](RefObject* s) { reviewAction(s); });
  slots[kMenuReview] = reviewItem_;
  giftItem_ = MenuItemSprite::create(frameSprite("MainMenu/Gift.png"), tintedFrameSprite("MainMenu/Gift.png"),
                                     [this](RefObject* s) { giftAction(s); });
  slots[kMenuGift] = giftItem_;

  ScreenLayout::build(kMenuRows, slots, win, a);
  // The casts are unchecked. They hold because these rows are made from a frame or a file and so
  // produce sprites; a row changed to a plain node would break them.
  highScoreBG_ = static_cast<Sprite*>(slots[kMenuPanel]);
  highScoreTitle_ = static_cast<Sprite*>(slots[kMenuPanelTitle]);
  star1_ = static_cast<Sprite*>(slots[kMenuStar1]);
  star2_ = static_cast<Sprite*>(slots[kMenuStar2]);
  star3_ = static_cast<Sprite*>(slots[kMenuStar3]);
  logo_ = static_cast<Sprite*>(slots[kMenuLogo]);
  moon_ = static_cast<Sprite*>(slots[kMenuMoon]);
  house_ = static_cast<Sprite*>(slots[kMenuHouse]);
  light_ = static_cast<Sprite*>(slots[kMenuLight]);
  // One turn in 40 seconds is 9 degrees a second, or 1.5 degrees a step at six frames a second.
  Action* turning = RepeatForever::create(RotateBy::create(40, 360));
  turning->setFrameInterval(kSceneryFrameInterval);
  light_->runAction(turning);

  for (int n = 1; n <= 3; ++n) {
    // Cleared first so that showCloud() finds no earlier cloud to remove.
    clouds_[n - 1] = nullptr;
    showCloud(NumberInt::create(n));
  }

  // The buttons are still transparent; didShowItems() lets them take touches once they have faded
  // in.
  menu_->setTouchEnabled(false);
  setKeypadEnabled(true);
  return true;
}

// Replaces cloud n with a fresh one of random size, height, delay and speed. The new cloud's
// action ends by calling this method again with the same number, so each of the three numbers
// keeps one cloud going for as long as the actions run.
void MainMenuLayer::showCloud(RefObject* number) {
  const int n = cloudNumber(number);
  if (n < 1 || n > 3) {
    logWarning("main menu: no cloud number %d", n);
    return;
  }
  // A reference to the array entry, so the assignments below change clouds_ itself. It is emptied
  // before the old sprite is removed and does not point to a cloud on its way out.
  Sprite*& slot = clouds_[n - 1];
  Sprite* old = slot;
  slot = nullptr;
  if (old) {
    // Called from the old cloud's own action: it stays alive until the frame ends.
    old->retain();
    old->autorelease();
    removeChild(old, true);
  }

  const Size win = Director::shared().getWinSize();
  Sprite* cloud = frameSprite("MainMenu/Cloud.png");
  cloud->setAnchorPoint(Point(0.5f, 0.5f));
  cloud->setVisible(false);
  // Scales run from 0.5 up to just under 1.
  cloud->setScale(static_cast<float>(0.5 + 0.5 * random01()));
  const float width = cloud->getContentSize().width;
  // The height lies within a band under the window's top, lowered by half the banner. With the
  // first value, a window of 960, a draw of 0.5 and a banner of 50, y = 960 - 65 - 25 = 870. The
  // banner is read for each new cloud; one already drifting keeps its height.
  const float y =
      static_cast<float>(win.height - ResolutionHelper::valueFor(130, 65, 300) * random01() - adHeight() / 2);
  // The unscaled width is at least the drawn one, so a centre at -width keeps the whole cloud off
  // the left edge. The drift ends equally far beyond the right edge.
  cloud->setPosition(Point(-width, y));
  addChild(cloud, 1);
  // The wait is under 10 seconds and the crossing takes 20 to 40. The cloud stays hidden until the
  // wait is over.
  const float delay = static_cast<float>(10 * random01());
  const float travel = static_cast<float>(20 + 20 * random01());
  // The number object rides along so the next cloud of this number follows when this one is across.
  Action* drift =
      Sequence::create({DelayTime::create(delay), Show::create(), MoveTo::create(travel, Point(win.width + width, y)),
                        CallFuncO::create([this](RefObject* o) { showCloud(o); }, number)});
  // Set on the whole sequence, so the wait and the move both run at the slow scenery rate.
  drift->setFrameInterval(kSceneryFrameInterval);
  cloud->runAction(drift);
  slot = cloud;
}

void MainMenuLayer::onEnter() {
  Layer::onEnter();
  GameSound::sharedGameSound()->fadeToBackground(kGameSoundBackgroundGame, 1.0f);
  // Catches a banner that arrived between init() and now, when nothing was observing yet.
  // didReceiveAd() ignores its argument, so null will do.
  if (DataSource::sharedDataSource()->getDidReceiveAd() && !laidOutForAd_) didReceiveAd(nullptr);
  NotificationCenter::shared().addObserver(
      this, [this](RefObject* o) { didReceiveAd(o); }, kNotificationDidReceiveAd);
}

void MainMenuLayer::onExit() {
  NotificationCenter::shared().removeObserver(this, kNotificationDidReceiveAd);
  Layer::onExit();
}

// Until the player has rated, each visit to the menu is counted and every sixth asks for a rating:
// a count going from 5 to 6 prompts, 7 does not. A prompting visit returns early, so it shows no
// ad at once and leaves the first-launch flag as it is.
void MainMenuLayer::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  showAllItems();

  AppInfo* info = DataSource::sharedDataSource()->getAppInfo();
  if (!info->getDidRate()) {
    info->setOpenNumber(info->getOpenNumber() + 1);
    if (info->getOpenNumber() % 6 == 0) {
      showRatingPromptWhenFree();
      return;
    }
  }
  // A feature alert stands in when no interstitial could be shown. Visits that want no
  // interstitial show one too, except on the first launch, which is why the flag is cleared only
  // after this choice.
  if (shouldShowInterstitialAd_) {
    if (!showInterstitialAd()) showFeatureAlert(false);
  } else if (!info->getIsFirstLaunch()) {
    showFeatureAlert(false);
  }
  info->setIsFirstLaunch(false);
}

// The entrance takes two seconds. Moon and stars start at once, the house follows at 0.5 and ends
// at 1.5, and the rest fades in from 1 to 2; then didShowItems() opens the menu for touches. If a
// duration here grows, the closing delay of 2 has to grow with it.
void MainMenuLayer::showAllItems() {
  const Size win = Director::shared().getWinSize();
  const float a = adHeight();
  if (moon_) {
    moon_->runAction(
        EaseExponentialOut::create(MoveTo::create(1, Point(moon_->getPositionX(), kMoonRisenY.current() - a / 2))));
  }
  fadeTo(star1_, 0, 1, 255);
  fadeTo(star2_, 0, 1, 255);
  fadeTo(star3_, 0, 1, 255);
  if (house_) {
    house_->runAction(Sequence::create(
        {DelayTime::create(0.5f), EaseExponentialOut::create(MoveTo::create(1, Point(win.width / 2, 0)))}));
  }
  // The clouds are left out, as each shows itself after its own delay.
  Node* items[] = {logo_,        highScoreBG_,  highScoreTitle_, highScoreNumber_, soundItem_,
                   newGameItem_, continueItem_, storeItem_,      light_,           reviewItem_,
                   giftItem_,    supportItem_,  versionLabel_};
  for (Node* item : items) fadeTo(item, 1, 1, 255);
  runAction(Sequence::create({DelayTime::create(2), CallFunc::create([this] { didShowItems(); })}));
}

void MainMenuLayer::didShowItems() {
  if (menu_) menu_->setTouchEnabled(true);
}

// The callback waits exactly as long as the fade, 0.7 seconds, so the scene changes when the parts
// are gone. The background is not in the list and stays visible.
void MainMenuLayer::dismissAllItems() {
  Node* items[] = {logo_,         highScoreBG_, highScoreTitle_, highScoreNumber_, soundItem_,   newGameItem_,
                   continueItem_, storeItem_,   star1_,          star2_,           star3_,       light_,
                   moon_,         house_,       reviewItem_,     giftItem_,        supportItem_, clouds_[0],
                   clouds_[1],    clouds_[2],   versionLabel_};
  for (Node* item : items) fadeTo(item, 0, 0.7f, 0);
  runAction(Sequence::create({DelayTime::create(0.7f), CallFunc::create([this] { didDismissItems(); })}));
}

// With no pending action nothing follows the fade.
void MainMenuLayer::didDismissItems() {
  if (pendingAction_ == kPendingNewGame)
    startNewGame();
  else if (pendingAction_ == kPendingContinue)
    continueGame();
}

// The new game becomes the user's current one before the game scene is built. The release gives up
// the reference that came with new. If the scene cannot be made, the menu scene stays in place.
void MainMenuLayer::startNewGame() {
  auto* game = new GameData();
  DataSource::sharedDataSource()->getGameUser()->setCurrentGame(game);
  game->release();
  if (Scene* next = GameLayer::scene()) Director::shared().replaceScene(next);
}

// Asks again whether a game is in progress, as the fade lies between the press and this call; if
// there is none, a new one is started.
void MainMenuLayer::continueGame() {
  if (!DataSource::sharedDataSource()->getGameUser()->hasGameInProgress()) {
    startNewGame();
    return;
  }
  if (Scene* next = GameLayer::scene()) Director::shared().replaceScene(next);
}

// Touches go off first, so no second button can be pressed during the fade. The pending action
// also holds back the rating prompt and player notices meanwhile.
void MainMenuLayer::leaveWith(int pendingAction) {
  menu_->setTouchEnabled(false);
  pendingAction_ = pendingAction;
  dismissAllItems();
}

// What the player must know about their saved values (read on this very visit, perhaps) comes before
// the rating prompt: the prompt waits while such a notice is still to be told or open.
void MainMenuLayer::showRatingPromptWhenFree() {
  // The wait can outlast the visit: once the player is leaving, the prompt is given up and not
  // scheduled again.
  if (pendingAction_ != kPendingNone) return;
  // Collecting comes before the count, so that notices not yet gathered are included in it.
  PlayerNotice::collect();
  if (PlayerNotice::pendingCount() > 0 || getChildByTag(kTagDefaultAlert)) {
    // Schedules one further check, which starts this method over, so the waiting lasts until the
    // way is free or the player leaves.
    scheduleOnce([this](float) { showRatingPromptWhenFree(); }, "ratingPrompt", PlayerNotice::kCheckInterval);
    return;
  }
  showAlert("跪求5星，如果您喜欢我们的游戏，请花一点点时间给我们个好评吧。非常感谢您的支持！",
            "If you enjoy playing our game, would you mind taking a moment to rate it? Thanks for your support!",
            kTagRatingPrompt);
}

// The answer comes back through alertLayerDidPressedButtonIndex(), where the tag tells which
// question was asked.
void MainMenuLayer::showAlert(const char* chinese, const char* english, int tag) {
  if (ZVAlertLayer* alert = ZVAlertLayer::create(Application::isChinese() ? chinese : english)) {
    alert->setDelegate(this);
    alert->showInNode(this, tag);
  }
}

// False means that no alert could be made or the helper reported none shown. The callers use that
// to fall back on the fish wall or more games.
bool MainMenuLayer::showFeatureAlert(bool onRequest) {
  ++featureAlertRequests_;
  FeatureAlertLayer* alert = FeatureAlertLayer::create();
  if (!alert) return false;
  alert->setDisplayAnimation(2);
  return zorviks::ZVAdKitHelper::sharedAdKitHelper()->showFeatureAlert(alert, this, onRequest);
}

void MainMenuLayer::soundAction(RefObject* /*sender*/) {
  if (!soundItem_) return;
  // Takes the toggle's index as the state now wanted, in the order init() set: 0 is on.
  const bool on = soundItem_->getSelectedIndex() == 0;
  DataSource::sharedDataSource()->getAppSetting()->setIsSoundOn(on);
  if (on)
    GameSound::sharedGameSound()->playBackground(kGameSoundBackgroundGame);
  else
    GameSound::sharedGameSound()->stopBackground();
}

// A game in progress is not replaced at once: the player is asked first, and button 1 of that
// alert leads to the same leaveWith() call.
void MainMenuLayer::newGameAction(RefObject* /*sender*/) {
  playButtonSound();
  if (DataSource::sharedDataSource()->getGameUser()->hasGameInProgress()) {
    showAlert("您是否真的要重新开始游戏，如果重新开始游戏，原先的存档将会被删除?",
              "Are you sure to start a new game? If sure, your last game will be deleted.", kTagNewGameConfirm);
    return;
  }
  leaveWith(kPendingNewGame);
}

void MainMenuLayer::continueGameAction(RefObject* /*sender*/) {
  playButtonSound();
  leaveWith(kPendingContinue);
}

// Serves the store button. Channels 0 and 4 open the store, 1 and 6 try a feature alert, and the
// rest go to the fish wall. When the alert fails, 1 falls back on the fish wall and 6 on more
// games.
void MainMenuLayer::leaderboardAction(RefObject* /*sender*/) {
  playButtonSound();
  const int channel = getChannel();
  if (channel == 0 || channel == 4) {
    if (StoreAlertLayer* store = StoreAlertLayer::create()) store->showInNode(this);
  } else if (channel == 1) {
    if (!showFeatureAlert(true)) showFreeMagicFishWall();
  } else if (channel == 6) {
    if (!showFeatureAlert(true)) ZVJniOpenMoreGames();
  } else {
    showFreeMagicFishWall();
  }
}

void MainMenuLayer::supportAction(RefObject* /*sender*/) {
  playButtonSound();
  openSupport();
}

void MainMenuLayer::reviewAction(RefObject* /*sender*/) {
  playButtonSound();
  // Once this is set, onEnterTransitionDidFinish() no longer counts visits, so the rating prompt
  // stops coming up.
  DataSource::sharedDataSource()->getAppInfo()->setDidRate(true);
  openRateUrl();
}

// Channel 1 goes straight to the fish wall, without the feature alert that its store button tries
// first.
void MainMenuLayer::giftAction(RefObject* /*sender*/) {
  playButtonSound();
  if (getChannel() == 1) {
    showFreeMagicFishWall();
  } else if (!showFeatureAlert(true)) {
    ZVJniOpenMoreGames();
  }
}

// Button 1 agrees and button 0 declines. Declining to rate brings the interstitial that the prompt
// had displaced on this visit, if one was wanted. Declining a new game changes nothing.
void MainMenuLayer::alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int index) {
  if (!alert) return;
  if (alert->getTag() == kTagRatingPrompt) {
    if (index == 1) {
      DataSource::sharedDataSource()->getAppInfo()->setDidRate(true);
      openRateUrl();
    } else if (index == 0 && shouldShowInterstitialAd_) {
      showInterstitialAd();
    }
  } else if (alert->getTag() == kTagNewGameConfirm && index == 1) {
    leaveWith(kPendingNewGame);
  }
}

// An enabled menu stands for "entrance finished and not leaving", since touches are off during
// both fades. An open alert, feature alert or store among the children also holds the notice back,
// so dialogs do not pile up.
bool MainMenuLayer::canShowPlayerNotice() const {
  if (!menu_ || !menu_->isTouchEnabled() || pendingAction_ != kPendingNone) return false;
  for (Node* child : getChildren()) {
    if (dynamic_cast<ZVAlertLayer*>(child) || dynamic_cast<FeatureAlertLayer*>(child) ||
        dynamic_cast<StoreAlertLayer*>(child))
      return false;
  }
  return true;
}

void MainMenuLayer::showPlayerNotice(const std::string& message) {
  // The default tag: the back key closes it as it closes any dialog here.
  if (ZVAlertLayer* alert = ZVAlertLayer::createNotice(message)) alert->showInNode(this, kTagDefaultAlert);
}

// The first banner alone moves the layout; the flag is raised before the work, so later
// notifications return at once. The panel's title and number need no move of their own because
// they are the panel's children.
void MainMenuLayer::didReceiveAd(RefObject* /*object*/) {
  if (laidOutForAd_) return;
  laidOutForAd_ = true;
  const float a = adHeight();
  const Size win = Director::shared().getWinSize();
  const float w = win.width;
  if (highScoreBG_) {
    const float y = panelY(a);
    highScoreBG_->runAction(MoveTo::create(0.5f, Point(kHighScorePanel.x.current(), y)));
    if (soundItem_) {
      // The panel hangs from its top edge, so half its height below y is its middle, where
      // kSoundButton's row put the button at first.
      soundItem_->runAction(
          MoveTo::create(0.5f, Point(w + kSoundButton.x.current(), y - highScoreBG_->getContentSize().height / 2)));
    }
  }
  if (moon_) {
    // The entrance may still be raising the moon to its old height. Without the stop two moves
    // would pull at its position together.
    moon_->stopAllActions();
    moon_->runAction(
        EaseExponentialOut::create(MoveTo::create(1, Point(moon_->getPositionX(), kMoonRisenY.current() - a / 2))));
  }
  // The column and the logo move to their rows' places for the banner's reach.
  const float newGameY = kNewGameButton.y.current() + a * kNewGameButton.ofAd;
  // With the first values and a banner of 50 the column moves to 362 - 25 = 337, then 245 and 153.
  const float rowStep = kRowStep.current();
  if (logo_) logo_->runAction(MoveTo::create(0.5f, Point(w / 2, kLogo.y.current() + a * kLogo.ofAd)));
  if (newGameItem_) newGameItem_->runAction(MoveTo::create(0.5f, Point(w / 2, newGameY)));
  if (continueItem_) continueItem_->runAction(MoveTo::create(0.5f, Point(w / 2, newGameY + rowStep)));
  if (storeItem_) storeItem_->runAction(MoveTo::create(0.5f, Point(w / 2, newGameY + 2 * rowStep)));
}

// One press closes one thing: a default-tagged alert, then a feature alert, then the store. With
// none of them open it leaves the game, and both saves come before the exit calls, which may not
// return.
void MainMenuLayer::keyBackClicked() {
  if (auto* alert = dynamic_cast<ZVAlertLayer*>(getChildByTag(kTagDefaultAlert))) {
    alert->dismiss();
    return;
  }
  if (auto* feature = dynamic_cast<FeatureAlertLayer*>(getChildByTag(kTagFeatureAlert))) {
    feature->dismiss();
    return;
  }
  if (StoreAlertLayer::dismissInNode(this)) return;
  DataSource::sharedDataSource()->save();
  zorviks::ZVAdKitHelper::saveAdKitData();
  gameExit();
  Director::shared().end();
}
