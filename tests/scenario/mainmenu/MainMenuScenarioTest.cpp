// The main menu through the real frame loop at 1/60 s on the 480x800 profile: the entry rule, new game
// and continue, the sound toggle, the back key and the banner, with a recording host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "AppInfo.h"
#include "AppSetting.h"
#include "DataSource.h"
#include "FeatureAlertLayer.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameSound.h"
#include "GameUser.h"
#include "MainMenuLayer.h"
#include "NotificationNames.h"
#include "RecordingHost.h"
#include "ResolutionHelper.h"
#include "SplashLayer.h"
#include "ZVAlertLayer.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeyNavigator.h"
#include "core/KeypadDispatcher.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "services/AudioEngine.h"
#include "services/NotificationCenter.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/ScenarioHarness.h"

using namespace engine;

namespace {

// Whether the data source was created by an earlier test of this process (ctest runs each test alone).
bool g_dataSourceUsed = false;

// Drives the menu through a headless harness while a recording host and a recording audio engine
// note the calls made to them. Each test has a settings store named after itself, but the records
// behind DataSource live as long as the process, so tests put them into a known state before they
// enter the menu. Dialog answers are often given by calling the layer's callback directly instead
// of tapping a button.
class MainMenuScenario : public ::testing::Test {
 protected:
  MainMenuScenario()
      : harness_(480, 800, std::string("mainmenu_") + testing::UnitTest::GetInstance()->current_test_info()->name()),
        audio_(harness_.audio()) {
    settings_ = SettingsStore::shared().getFilePath();
    // A file left by an earlier run would otherwise supply the records when they are first read.
    std::remove(settings_.c_str());
  }
  void SetUp() override {
    ASSERT_EQ(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType(), kResolution480x800);
  }

  // The records (read from this test's store when the process first asks for them).
  DataSource* records() {
    // Set before the access, so that the test of restoring a saved game can tell that the records
    // were already read and skip itself.
    g_dataSourceUsed = true;
    return DataSource::sharedDataSource();
  }
  // The records with the state an earlier test of the same process may have left put back.
  void freshRecords() {
    // Puts back only the fields named here; the high score, for one, keeps its value. The banner
    // flag and height matter to every layout check, because a menu built with them set starts in
    // its shifted layout.
    DataSource* ds = records();
    ds->setDidReceiveAd(false);
    ds->setAdHeight(0);
    AppInfo* info = ds->getAppInfo();
    info->setDidRate(false);
    info->setOpenNumber(0);
    info->setIsFirstLaunch(true);
    ds->getAppSetting()->setIsSoundOn(true);
    ds->getGameUser()->setCurrentGame(nullptr);
  }
  // Fresh records of a player who has rated the game already, so that no rating question comes up.
  void freshRatedRecords() {
    // With the rated flag set, entries are not counted either, so the open number stays at 0
    // however often the menu is entered.
    freshRecords();
    records()->getAppInfo()->setDidRate(true);
  }

  void frames(int n) { harness_.frames(n); }
  void seconds(float s) { harness_.advance(s); }

  // Runs a new main menu as the scene and returns its layer.
  MainMenuLayer* enter(bool fromGame) {
    // The flag says whether the menu is entered from a game or from the splash, which decides if
    // an interstitial is tried. The layer returned is not retained: a test that uses it after
    // another scene has taken over must hold its own reference.
    Scene* scene = MainMenuLayer::scene(fromGame);
    // Not an ASSERT, since those return without a value and do not compile in a function that
    // returns a pointer; hence the separate null return.
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    auto* layer = dynamic_cast<MainMenuLayer*>(scene->getChildren().at(0));
    Director::shared().replaceScene(scene);
    // Runs one frame so that the new scene is entered and callers can check the effects of entry
    // at once.
    frames(1);
    return layer;
  }
  // Returns null when no scene runs, when the scene is empty or when its first child is some other
  // layer.
  MainMenuLayer* runningMenu() const {
    Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<MainMenuLayer*>(scene->getChildren()[0]);
  }

  void tap(const Point& p) {
    harness_.touch(p);
    frames(1);
  }
  // The centre of an item of the menu, in design points.
  static Point centre(Node* item) {
    // The bounding box is in the space of the item's parent, so it is the parent, not the item,
    // that converts the centre to world coordinates.
    const Rect box = item->boundingBox();
    return item->getParent()->convertToWorldSpace(Point(box.getMidX(), box.getMidY()));
  }

  void backKey() {
    // The key is only queued here; the frame that follows delivers it.
    Director::shared().getKeypadDispatcher()->queueBackKey();
    frames(1);
  }

  // Must stay declared before audio_, which is bound to the harness's audio engine in the
  // constructor's initializer list.
  ScenarioHarness harness_;
  RecordingAudioEngine& audio_;
  std::string settings_;
  RecordingHost host_;
};

// A fresh game as the player record's current one, optionally over.
GameData* putGame(DataSource* ds, int stage, int score, bool over) {
  auto* game = new GameData();
  game->setStage(stage);
  game->setScore(score);
  game->setIsGameOver(over);
  ds->getGameUser()->setCurrentGame(game);
  // Gives up the reference from new, so the player record holds the game from here on. The pointer
  // returned is borrowed and is good only while the record keeps that game.
  game->release();
  return game;
}

TEST_F(MainMenuScenario, RatingPromptComesOnTheSixthEntryAndReplacesTheAds) {
  freshRecords();
  AppInfo* info = DataSource::sharedDataSource()->getAppInfo();
  // The count goes up by one per entry, and 1 to 5 stay below the limit: each of these entries
  // tries the interstitial, finds none and asks for a feature alert.
  for (int entry = 1; entry <= 5; ++entry) {
    host_.clear();
    MainMenuLayer* menu = enter(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(info->getOpenNumber(), static_cast<unsigned>(entry));
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagRatingPrompt), nullptr) << "entry " << entry;
    EXPECT_EQ(host_.count("showInterstitialAdStatic"), 1) << "entry " << entry;
    EXPECT_EQ(menu->getFeatureAlertRequests(), 1) << "no interstitial, so a feature alert is asked for";
    EXPECT_FALSE(info->getIsFirstLaunch());
  }

  // The sixth: the prompt, no interstitial, no feature alert, and the first-launch flag left alone.
  info->setIsFirstLaunch(true);
  host_.clear();
  MainMenuLayer* sixth = enter(true);
  ASSERT_NE(sixth, nullptr);
  EXPECT_EQ(info->getOpenNumber(), 6u);
  // The prompt takes the place of the whole offer, so neither the interstitial nor the feature
  // alert is tried.
  EXPECT_EQ(host_.count("showInterstitialAdStatic"), 0);
  EXPECT_EQ(sixth->getFeatureAlertRequests(), 0);
  EXPECT_TRUE(info->getIsFirstLaunch());
  auto* prompt = dynamic_cast<ZVAlertLayer*>(sixth->getChildByTag(MainMenuLayer::kTagRatingPrompt));
  ASSERT_NE(prompt, nullptr);
  seconds(0.6f);
  // Cancel on a menu that came from a game tries an interstitial; done rates.
  sixth->alertLayerDidPressedButtonIndex(prompt, 0);
  // The host was cleared before the sixth entry, which made no call itself, so this one comes from
  // the cancel.
  EXPECT_EQ(host_.count("showInterstitialAdStatic"), 1);
  EXPECT_FALSE(info->getDidRate());
  // The same prompt is answered a second time through the callback, so both answers are covered by
  // one entry.
  sixth->alertLayerDidPressedButtonIndex(prompt, 1);
  EXPECT_TRUE(info->getDidRate());
  EXPECT_EQ(host_.count("openRateUrl"), 1);

  // Once rated, entries are no longer counted and never prompt again.
  for (int entry = 0; entry < 7; ++entry) {
    // Seven more entries would pass the sixth again if counting had restarted from zero.
    MainMenuLayer* menu = enter(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagRatingPrompt), nullptr);
  }
  EXPECT_EQ(info->getOpenNumber(), 6u);
}

TEST_F(MainMenuScenario, EntryRuleChoosesBetweenInterstitialAndFeatureAlert) {
  // interstitialCalls counts attempts and not successes: a game entry with no interstitial to show
  // still makes one call and then asks for a feature alert as well.
  struct Case {
    const char* name;
    bool fromGame;
    bool firstLaunch;
    bool interstitial;
    int interstitialCalls;
    int featureRequests;
  };
  const Case cases[] = {
      {"splash, first launch: nothing offered", false, true, false, 0, 0},
      {"splash, later launch: a feature alert", false, false, false, 0, 1},
      {"splash never asks for an interstitial", false, false, true, 0, 1},
      {"game, host has an interstitial", true, true, true, 1, 0},
      {"game, host has none: a feature alert", true, false, false, 1, 1},
  };
  for (const Case& c : cases) {
    // Resets the open number to 0, so each case is a first entry and the rating prompt cannot take
    // the place of the offer.
    freshRecords();
    AppInfo* info = DataSource::sharedDataSource()->getAppInfo();
    info->setIsFirstLaunch(c.firstLaunch);
    host_.interstitialAvailable = c.interstitial;
    host_.clear();
    MainMenuLayer* menu = enter(c.fromGame);
    ASSERT_NE(menu, nullptr) << c.name;
    EXPECT_EQ(host_.count("showInterstitialAdStatic"), c.interstitialCalls) << c.name;
    EXPECT_EQ(menu->getFeatureAlertRequests(), c.featureRequests) << c.name;
    // Holds for each row, also where nothing was offered or the flag was already clear.
    EXPECT_FALSE(info->getIsFirstLaunch()) << c.name;
  }
  host_.interstitialAvailable = false;

  // The cleared flag reaches the store, so the next start from the splash offers a feature alert.
  freshRecords();
  enter(false);
  DataSource::saveDataSource();
  // Reads the file again, so the checks below see what was saved and not what the store had in
  // memory.
  SettingsStore::shared().reload();
  // The default is true, so a key that was never written fails the check too.
  EXPECT_FALSE(SettingsStore::shared().getBoolForKey("ai105", true));
  AppInfo reread;
  EXPECT_FALSE(reread.getIsFirstLaunch());

  // The real hand-over: the splash's menu tries no interstitial and, past the first launch, asks for
  // a feature alert.
  host_.clear();
  Director::shared().replaceScene(SplashLayer::scene());
  // Long enough for the splash to hand over to the menu by itself.
  seconds(0.6f);
  MainMenuLayer* fromSplash = runningMenu();
  ASSERT_NE(fromSplash, nullptr);
  EXPECT_FALSE(fromSplash->getShouldShowInterstitialAd());
  EXPECT_EQ(host_.count("showInterstitialAdStatic"), 0);
  // The entry made above has already cleared the first-launch flag, so this one counts as a later
  // launch.
  EXPECT_EQ(fromSplash->getFeatureAlertRequests(), 1);
}

TEST_F(MainMenuScenario, ItemsFadeInThenTheMenuTakesTouches) {
  freshRatedRecords();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLogo()->getOpacity(), 0);
  EXPECT_FALSE(menu->getMenu()->isTouchEnabled());
  // Entering fades the music to the game track at full volume.
  EXPECT_EQ(GameSound::sharedGameSound()->getFadeBackground(), kGameSoundBackgroundGame);
  EXPECT_FLOAT_EQ(GameSound::sharedGameSound()->getFadeVolume(), 1.0f);
  EXPECT_GT(menu->getMoon()->getPositionY(), 800) << "the moon waits above the screen";
  EXPECT_LT(menu->getHouse()->getPositionY(), 0) << "the house waits below it";

  // A tap while the items fade in does nothing.
  tap(centre(menu->getNewGameItem()));
  EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingNone);

  // Past the end of the entry animation: from here on the tests can tap, and the moon and the
  // house are in their final places.
  seconds(2.1f);
  EXPECT_EQ(audio_.count("playBackgroundMusic"), 1) << "the track starts once the old volume has faded out";
  EXPECT_TRUE(menu->getMenu()->isTouchEnabled());
  EXPECT_EQ(menu->getLogo()->getOpacity(), 255);
  EXPECT_EQ(menu->getNewGameItem()->getOpacity(), 255);
  EXPECT_EQ(menu->getStar(1)->getOpacity(), 255);
  EXPECT_FLOAT_EQ(menu->getMoon()->getPositionY(), 700);
  EXPECT_FLOAT_EQ(menu->getHouse()->getPositionY(), 0);
  for (int n = 1; n <= 3; ++n) ASSERT_NE(menu->getCloud(n), nullptr) << n;
}

TEST_F(MainMenuScenario, CloudsDriftAcrossAndComeBackAsNewClouds) {
  freshRatedRecords();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  Sprite* first = menu->getCloud(1);
  ASSERT_NE(first, nullptr);
  const float width = first->getContentSize().width;
  // A cloud starts one full width to the left of the edge, so that it drifts in instead of
  // appearing on the screen.
  EXPECT_FLOAT_EQ(first->getPositionX(), -width);
  EXPECT_GE(first->getScale(), 0.5f);
  EXPECT_LE(first->getScale(), 1.0f);
  // The height lies within the top 130 points, from 670 to 800.
  EXPECT_GE(first->getPositionY(), 800 - 130);
  EXPECT_LE(first->getPositionY(), 800);
  // At most 10 s of delay and 40 s of travel: within 51 s each number has started a new cloud.
  bool replaced[3] = {false, false, false};
  Sprite* originals[3] = {menu->getCloud(1), menu->getCloud(2), menu->getCloud(3)};
  // 51 * 60 frames of 1/60 s make 51 s, just over the longest wait of 10 + 40 s.
  for (int f = 0; f < 51 * 60; ++f) {
    frames(1);
    // Looks on every frame and keeps a change once seen, because a new cloud may get the address
    // of a freed one and look like the original at the end. The old pointers are compared but
    // never dereferenced.
    for (int n = 0; n < 3; ++n) replaced[n] = replaced[n] || menu->getCloud(n + 1) != originals[n];
  }
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(replaced[n]) << "cloud " << n + 1;
  size_t cloudCount = 0;
  for (Node* child : menu->getChildren()) {
    if (child == menu->getCloud(1) || child == menu->getCloud(2) || child == menu->getCloud(3)) ++cloudCount;
  }
  EXPECT_EQ(cloudCount, 3u) << "old clouds are removed, one per number";
  // Eleven fixed children and one cloud per number make 14; a cloud that was not removed would
  // raise the total.
  EXPECT_EQ(menu->getChildrenCount(), 11u + 3u) << "no cloud piles up on the layer";
}

TEST_F(MainMenuScenario, NewGameAsksOnlyWhenAGameIsInProgress) {
  struct Case {
    const char* name;
    bool hasGame;
    bool over;
    bool asks;
  };
  const Case cases[] = {
      {"no game", false, false, false},
      {"a game that is over", true, true, false},
      {"a game in progress", true, false, true},
  };
  for (const Case& c : cases) {
    freshRatedRecords();
    DataSource* ds = DataSource::sharedDataSource();
    // Null when there is no game, which is also what getCurrentGame must still return while the
    // items fade out.
    GameData* old = c.hasGame ? putGame(ds, 3, 4200, c.over) : nullptr;
    MainMenuLayer* menu = enter(true);
    ASSERT_NE(menu, nullptr) << c.name;
    // Kept for the checks after the game scene has replaced it.
    std::unique_ptr<MainMenuLayer, void (*)(MainMenuLayer*)> keep(menu, [](MainMenuLayer* m) { m->release(); });
    // Pairs with the release in keep's deleter, which runs at the end of each pass and also when a
    // failed ASSERT leaves the test early.
    menu->retain();
    EXPECT_EQ(menu->getContinueItem()->isEnabled(), c.hasGame && !c.over) << c.name;
    seconds(2.1f);

    // Continue without a game in progress does not react.
    if (!menu->getContinueItem()->isEnabled()) {
      tap(centre(menu->getContinueItem()));
      EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingNone) << c.name;
    }

    tap(centre(menu->getNewGameItem()));
    if (c.asks) {
      EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingNone) << c.name;
      EXPECT_EQ(ds->getGameUser()->getCurrentGame(), old) << c.name;
      auto* confirm = dynamic_cast<ZVAlertLayer*>(menu->getChildByTag(MainMenuLayer::kTagNewGameConfirm));
      ASSERT_NE(confirm, nullptr) << c.name;
      seconds(0.6f);
      // Index 0 is cancel and 1 is done. Calling the callback directly lets the same dialog give
      // both answers one after the other.
      menu->alertLayerDidPressedButtonIndex(confirm, 0);
      EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingNone) << "cancel keeps the game";
      menu->alertLayerDidPressedButtonIndex(confirm, 1);
    }
    EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingNewGame) << c.name;
    EXPECT_FALSE(menu->getMenu()->isTouchEnabled()) << c.name;
    // Stops inside the fade-out: the old game must stay current until the items are gone. The next
    // 0.2 s bring the total to 0.8 s, past the end of the fade.
    seconds(0.6f);
    EXPECT_EQ(ds->getGameUser()->getCurrentGame(), old) << "the items are still fading out: " << c.name;
    EXPECT_GT(menu->getLogo()->getOpacity(), 0);
    seconds(0.2f);
    EXPECT_EQ(menu->getLogo()->getOpacity(), 0) << c.name;
    GameData* fresh = ds->getGameUser()->getCurrentGame();
    ASSERT_NE(fresh, nullptr) << c.name;
    EXPECT_NE(fresh, old) << c.name;
    EXPECT_EQ(fresh->getStage(), 1) << c.name;
    EXPECT_EQ(fresh->getScore(), 0) << c.name;
    EXPECT_FALSE(fresh->getIsGameOver()) << c.name;
    // The new game is already current here; the extra frames let the scene change itself happen.
    frames(2);
    EXPECT_NE(dynamic_cast<GameLayer*>(Director::shared().getRunningScene()->getChildren().at(0)), nullptr)
        << "the game scene replaced the menu: " << c.name;
  }
}

// The saved game is written by one player record and read back by the process's own records at start.
TEST_F(MainMenuScenario, ContinueRestoresTheSavedGame) {
  // The records read the store once per process, so after an earlier test they would not see the
  // game written below.
  if (g_dataSourceUsed) GTEST_SKIP() << "needs the records to be read for the first time (ctest runs it alone)";
  int stars = 0;
  {
    GameUser writer;
    auto* game = new GameData();
    game->setStage(4);
    game->setScore(12345);
    game->setStageStartScore(9000);
    // Noted before the game is let go, to compare the restored board with the one that was
    // written.
    stars = game->remainStarNumber();
    writer.setCurrentGame(game);
    game->release();
    writer.setHighScore(20000);
    writer.save(true);
  }
  // Has to come before the first access to the records, so that they are built from what the
  // writer saved.
  SettingsStore::shared().reload();
  // No call to freshRecords here: it would set the current game to null and drop the restored one.
  // The rated flag is set by hand for the same purpose.
  DataSource* ds = records();
  ds->getAppInfo()->setDidRate(true);
  GameData* saved = ds->getGameUser()->getCurrentGame();
  ASSERT_NE(saved, nullptr);
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->getContinueItem()->isEnabled());
  seconds(2.1f);
  tap(centre(menu->getContinueItem()));
  EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingContinue);
  seconds(0.8f);
  GameData* game = ds->getGameUser()->getCurrentGame();
  // Compares the pointer, so a new game with equal numbers would not pass.
  ASSERT_EQ(game, saved) << "continue keeps the restored game";
  EXPECT_EQ(game->getStage(), 4);
  EXPECT_EQ(game->getScore(), 12345);
  EXPECT_EQ(game->getStageStartScore(), 9000);
  EXPECT_EQ(game->remainStarNumber(), stars);
  frames(2);
  EXPECT_NE(dynamic_cast<GameLayer*>(Director::shared().getRunningScene()->getChildren().at(0)), nullptr)
      << "the game scene replaced the menu";
}

TEST_F(MainMenuScenario, SoundToggleWritesTheSetting) {
  freshRatedRecords();
  DataSource* ds = DataSource::sharedDataSource();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getSoundItem()->getSelectedIndex(), 0u);
  seconds(2.1f);

  struct Step {
    bool soundOn;
    unsigned index;
    const char* audioCall;
  };
  // The steps go off, on, off, so each starts from the state the one before it left, and the last
  // leaves the sound off for the menu built at the end.
  const Step steps[] = {
      {false, 1, "stopBackgroundMusic"}, {true, 0, "playBackgroundMusic"}, {false, 1, "stopBackgroundMusic"}};
  for (const Step& s : steps) {
    audio_.clear();
    host_.clear();
    tap(centre(menu->getSoundItem()));
    EXPECT_EQ(menu->getSoundItem()->getSelectedIndex(), s.index);
    EXPECT_EQ(ds->getAppSetting()->getIsSoundOn(), s.soundOn);
    EXPECT_GE(audio_.count(s.audioCall), 1) << s.audioCall;
    EXPECT_EQ(audio_.count("playEffect"), 0) << "the toggle plays no button sound";
    DataSource::saveDataSource();
    SettingsStore::shared().reload();
    // The default is the opposite of what is expected, so a missing key fails in both directions.
    EXPECT_EQ(SettingsStore::shared().getBoolForKey("as100", !s.soundOn), s.soundOn);
  }

  // A menu built with sound off shows the off picture.
  MainMenuLayer* again = enter(true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getSoundItem()->getSelectedIndex(), 1u);
}

TEST_F(MainMenuScenario, BackKeySavesAndEndsEvenWithAQuestionOpen) {
  struct Case {
    const char* name;
    int openTag;  // 0: no dialog
  };
  const Case cases[] = {{"no dialog", 0},
                        {"rating prompt", MainMenuLayer::kTagRatingPrompt},
                        {"new-game confirmation", MainMenuLayer::kTagNewGameConfirm}};
  for (const Case& c : cases) {
    freshRecords();
    DataSource* ds = DataSource::sharedDataSource();
    ds->getAppInfo()->setDidRate(c.openTag != MainMenuLayer::kTagRatingPrompt);
    // The entry below adds one to 5 and so brings up the prompt. In the other cases the rated flag
    // is set, which keeps the prompt away.
    ds->getAppInfo()->setOpenNumber(c.openTag == MainMenuLayer::kTagRatingPrompt ? 5 : 0);
    if (c.openTag == MainMenuLayer::kTagNewGameConfirm) putGame(ds, 2, 1500, false);
    // Otherwise the file saved by the case before, which holds the same key and number, could
    // satisfy the check made at exit.
    std::remove(settings_.c_str());
    // The back key of the case before has ended the director, and a new menu has to run on it.
    Director::shared().reset();
    MainMenuLayer* menu = enter(true);
    ASSERT_NE(menu, nullptr) << c.name;
    seconds(2.1f);
    if (c.openTag == MainMenuLayer::kTagNewGameConfirm) tap(centre(menu->getNewGameItem()));
    if (c.openTag) {
      ASSERT_NE(menu->getChildByTag(c.openTag), nullptr) << c.name;
      seconds(0.6f);
    }
    // A marker set after the menu was entered, so it gets into the file only if the records are
    // saved from here on.
    ds->getAppInfo()->setOpenNumber(77);

    bool savedBeforeExit = false;
    // Runs inside the host call, so it sees the file as it is at the moment of the exit request.
    // Reading the file directly also keeps values that exist only in the store's memory out of the
    // check.
    host_.onCall = [&](const std::string& method) {
      if (method != "gameExit") return;
      std::ifstream file(settings_);
      const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      savedBeforeExit = text.find("ai102") != std::string::npos && text.find("77") != std::string::npos;
    };
    host_.clear();
    backKey();
    // The callback holds a reference to savedBeforeExit, which ends with this pass of the loop.
    host_.onCall = nullptr;
    EXPECT_EQ(host_.count("gameExit"), 1) << c.name;
    EXPECT_TRUE(savedBeforeExit) << "the records reach the file before the host is told to exit: " << c.name;
    EXPECT_TRUE(Director::shared().isEnded()) << c.name;
    SettingsStore::shared().reload();
    EXPECT_EQ(SettingsStore::shared().getIntegerForKey("ai102", 0), 77) << c.name;
    if (c.openTag) {
      // These two dialogs do not take the back key for themselves: unlike the alerts in the tests
      // below, they stay open while the application ends.
      EXPECT_NE(menu->getChildByTag(c.openTag), nullptr) << "the question stays: " << c.name;
    }
    if (c.openTag == MainMenuLayer::kTagNewGameConfirm) {
      SettingsStore::shared().reload();
      EXPECT_TRUE(SettingsStore::shared().getBoolForKey("GameUser_CurrentGame", false)) << "the game was saved";
    }
  }
}

TEST_F(MainMenuScenario, BackKeyClosesADefaultTaggedDialogFirst) {
  freshRatedRecords();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  seconds(2.1f);
  ZVAlertLayer* alert = ZVAlertLayer::create("?");
  ASSERT_NE(alert, nullptr);
  // The alert gets no tag from the test, so it carries the default one, which the back key treats
  // as something to close first.
  alert->showInNode(menu);
  seconds(0.6f);
  host_.clear();
  backKey();
  seconds(0.6f);
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagDefaultAlert), nullptr);
  EXPECT_EQ(host_.count("gameExit"), 0);
  EXPECT_FALSE(Director::shared().isEnded());
}

TEST_F(MainMenuScenario, SideButtonsFollowTheChannel) {
  // The values index the items array below, so the two must keep the same order.
  enum Button { kStore, kGift, kSupport, kReview };
  struct Case {
    const char* name;
    int channel;
    Button button;
    const char* hostCall;  // null: none of the host's pages
    bool storePrompt;
  };
  // The store button opens the prompt on channels 0 and 4 alone. On the other channels listed it
  // falls back to a page of the host: the wall on 1 and 3, more games on 6.
  const Case cases[] = {
      {"store, Google Play", 0, kStore, nullptr, true},
      {"store, MM", 4, kStore, nullptr, true},
      {"store, channel 1: no feature alert, so the wall", 1, kStore, "showFreeFishWallStatic", false},
      {"store, channel 6: no feature alert, so more games", 6, kStore, "showMoreGamesPage", false},
      {"store, other channel: the wall", 3, kStore, "showFreeFishWallStatic", false},
      {"gift, channel 1: the wall", 1, kGift, "showFreeFishWallStatic", false},
      {"gift, channel 0: no feature alert, so more games", 0, kGift, "showMoreGamesPage", false},
      {"gift, channel 6", 6, kGift, "showMoreGamesPage", false},
      {"support", 0, kSupport, "mailSupport", false},
      {"review", 0, kReview, "openRateUrl", false},
  };
  const char* const pages[] = {"showFreeFishWallStatic", "showMoreGamesPage", "mailSupport", "openRateUrl"};
  for (const Case& c : cases) {
    freshRecords();
    // One earlier entry keeps this one at 2, well below the rating prompt. The rated flag stays
    // false, so that the check below can show that only the review button sets it.
    DataSource::sharedDataSource()->getAppInfo()->setOpenNumber(1);
    host_.channel = c.channel;
    MainMenuLayer* menu = enter(true);
    ASSERT_NE(menu, nullptr) << c.name;
    seconds(2.1f);
    Node* items[] = {menu->getStoreItem(), menu->getGiftItem(), menu->getSupportItem(), menu->getReviewItem()};
    host_.clear();
    audio_.clear();
    tap(centre(items[c.button]));
    EXPECT_EQ(audio_.count("playEffect"), 1) << "the button sound: " << c.name;
    for (const char* page : pages) {
      // Tests all four pages, so a second page opened by mistake fails as well. A null hostCall
      // stops at the && and is never compared as a string; the expected count is then 0 for each
      // page.
      EXPECT_EQ(host_.count(page), c.hostCall && std::string(page) == c.hostCall ? 1 : 0) << page << ": " << c.name;
    }
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagStorePrompt) != nullptr, c.storePrompt) << c.name;
    EXPECT_EQ(DataSource::sharedDataSource()->getAppInfo()->getDidRate(), c.button == kReview) << c.name;
    if (c.storePrompt) {
      // The back key closes the prompt and keeps the application running.
      seconds(1.0f);
      backKey();
      seconds(1.0f);
      EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagStorePrompt), nullptr) << c.name;
      EXPECT_EQ(host_.count("gameExit"), 0) << c.name;
      EXPECT_FALSE(Director::shared().isEnded()) << c.name;
    }
  }
  host_.channel = 0;
}

TEST_F(MainMenuScenario, BackKeyClosesAFeatureAlertBeforeLeaving) {
  freshRatedRecords();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  seconds(2.1f);
  FeatureAlertLayer* alert = FeatureAlertLayer::create();
  ASSERT_NE(alert, nullptr);
  alert->showInNode(menu);
  ASSERT_EQ(menu->getChildByTag(MainMenuLayer::kTagFeatureAlert), alert);
  seconds(1.0f);
  host_.clear();
  // The first press is used up by closing the alert. Only the second, with nothing open, reaches
  // the exit.
  backKey();
  seconds(1.0f);
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kTagFeatureAlert), nullptr);
  EXPECT_EQ(host_.count("gameExit"), 0);
  EXPECT_FALSE(Director::shared().isEnded());
  backKey();
  EXPECT_EQ(host_.count("gameExit"), 1) << "with nothing open the key leaves";
}

TEST_F(MainMenuScenario, BannerMovesTheTopItemsOnce) {
  freshRatedRecords();
  DataSource* ds = DataSource::sharedDataSource();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  seconds(2.1f);
  const float panelHeight = menu->getHighScorePanel()->getContentSize().height;
  const Point support = menu->getSupportItem()->getPosition();
  const Point house = menu->getHouse()->getPosition();
  // Heights without a banner. With one 100 high, the panel goes down by the full 100, from 792 to
  // 692, while the logo goes down by half, from 570 to 520.
  EXPECT_FLOAT_EQ(menu->getHighScorePanel()->getPositionY(), 792);
  EXPECT_FLOAT_EQ(menu->getLogo()->getPositionY(), 570);

  // The host stores the height before it raises the flag and posts.
  ds->setAdHeight(100);
  ds->setDidReceiveAd(true);
  // The expected heights below count on the banner being 100 in design points too.
  ASSERT_FLOAT_EQ(ResolutionHelper::sharedResolutionHelper()->getAdHeight(), 100);
  NotificationCenter::shared().postNotification(kNotificationDidReceiveAd);
  EXPECT_TRUE(menu->getLaidOutForAd());
  seconds(0.25f);
  EXPECT_GT(menu->getLogo()->getPositionY(), 520) << "the move takes 0.5 s";
  // Brings the total to 0.55 s, past the end of the 0.5 s move.
  seconds(0.3f);
  struct Expect {
    const char* name;
    Node* node;
    float y;
  };
  const Expect moved[] = {
      {"panel", menu->getHighScorePanel(), 692},
      {"sound", menu->getSoundItem(), 692 - panelHeight / 2},
      {"logo", menu->getLogo(), 520},
      {"new game", menu->getNewGameItem(), 312},
      {"continue", menu->getContinueItem(), 220},
      {"store", menu->getStoreItem(), 128},
  };
  for (const Expect& e : moved) EXPECT_NEAR(e.node->getPositionY(), e.y, 0.01f) << e.name;
  // The moon is checked only after this further wait; like the logo it moves by half the banner,
  // from 700 to 650.
  seconds(0.5f);
  EXPECT_NEAR(menu->getMoon()->getPositionY(), 650, 0.01f);
  EXPECT_EQ(menu->getSupportItem()->getPosition(), support);
  EXPECT_EQ(menu->getHouse()->getPosition(), house);

  // A second report changes nothing.
  ds->setAdHeight(300);
  NotificationCenter::shared().postNotification(kNotificationDidReceiveAd);
  seconds(1.0f);
  for (const Expect& e : moved) EXPECT_NEAR(e.node->getPositionY(), e.y, 0.01f) << "again: " << e.name;

  // A menu built after the banner is laid out for it from the start; one built before it is moved
  // when it enters.
  ds->setAdHeight(100);
  MainMenuLayer* later = enter(true);
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(later->getLaidOutForAd());
  // Read one frame after entry, so the logo must have been placed at 520 and not moved there over
  // 0.5 s.
  EXPECT_FLOAT_EQ(later->getLogo()->getPositionY(), 520);
  EXPECT_FLOAT_EQ(later->getHighScorePanel()->getPositionY(), 692);

  ds->setDidReceiveAd(false);
  Scene* scene = MainMenuLayer::scene(true);
  auto* before = dynamic_cast<MainMenuLayer*>(scene->getChildren().at(0));
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->getLaidOutForAd());
  // The flag goes up without a notification, so the menu has to notice the banner by itself when
  // it enters.
  ds->setDidReceiveAd(true);
  Director::shared().replaceScene(scene);
  seconds(0.6f);
  EXPECT_TRUE(before->getLaidOutForAd());
  EXPECT_NEAR(before->getNewGameItem()->getPositionY(), 312, 0.01f);

  // Leaving the stage stops the observing.
  Director::shared().replaceScene(Scene::create());
  frames(1);
  EXPECT_EQ(runningMenu(), nullptr);
}

}  // namespace

// Keys on the main menu: Tab over the enabled buttons only, Enter presses one as a finger would; the
// new-game question takes the focus, and Enter on its done button starts the game.
TEST_F(MainMenuScenario, KeysMoveOverTheButtonsAndTheQuestionAndPressThem) {
  freshRatedRecords();
  DataSource* ds = DataSource::sharedDataSource();
  // A game in progress enables the continue button, which puts it into the focus order, and makes
  // new game ask first.
  putGame(ds, 2, 900, false);
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  menu->retain();
  std::unique_ptr<MainMenuLayer, void (*)(MainMenuLayer*)> keep(menu, [](MainMenuLayer* m) { m->release(); });
  KeyNavigator& keys = KeyNavigator::shared();
  keys.key(NavigationKey::Next);
  EXPECT_EQ(keys.activeMenu(), nullptr) << "no buttons while the items fade in";
  seconds(2.1f);
  ASSERT_EQ(keys.activeMenu(), menu->getMenu());

  const std::vector<MenuItem*> order = menu->getMenu()->focusableItems();
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[1], menu->getNewGameItem()) << "the sound toggle at the top right, then new game";
  EXPECT_EQ(order[2], menu->getContinueItem());
  // The first press gives the focus to the first item, the sound toggle, and the second moves it
  // on to new game.
  keys.key(NavigationKey::Next);
  keys.key(NavigationKey::Next);
  EXPECT_EQ(menu->getMenu()->getFocusedItem(), menu->getNewGameItem());
  keys.key(NavigationKey::Down);
  EXPECT_EQ(menu->getMenu()->getFocusedItem(), menu->getContinueItem()) << "down to the button below";
  // Returns to new game, so that the Activate below does not continue the old game.
  keys.key(NavigationKey::Up);
  keys.key(NavigationKey::Activate);
  frames(1);
  auto* confirm = dynamic_cast<ZVAlertLayer*>(menu->getChildByTag(MainMenuLayer::kTagNewGameConfirm));
  ASSERT_NE(confirm, nullptr) << "Enter pressed new game, which asks first";
  seconds(0.6f);
  // As on the menu, the first press only gives the focus to the first button of the dialog.
  keys.key(NavigationKey::Next);
  Menu* dialog = keys.activeMenu();
  ASSERT_NE(dialog, menu->getMenu()) << "the question's buttons take the keys";
  EXPECT_EQ(menu->getMenu()->getFocusedItem(), nullptr) << "and the menu below loses its focus";
  ASSERT_NE(dialog->getFocusedItem(), nullptr);
  // The tags are the button indexes that the layer's callback receives: 0 for cancel and 1 for
  // done.
  EXPECT_EQ(dialog->getFocusedItem()->getTag(), 0) << "cancel first";
  keys.key(NavigationKey::Next);
  EXPECT_EQ(dialog->getFocusedItem()->getTag(), 1);
  keys.key(NavigationKey::Activate);
  frames(1);
  EXPECT_EQ(menu->getPendingAction(), MainMenuLayer::kPendingNewGame) << "done: a new game";
}

// The store panel over the menu, opened by keyboard and then by the pointer: the covered store button
// shows neither its focus frame nor its light under the shadow, and when the panel closes, the focus
// (for the keyboard) or the light (for the pointer still over it) comes back to that button.
TEST_F(MainMenuScenario, TheStorePanelTakesTheMarksOfItsButtonAndGivesThemBack) {
  freshRatedRecords();
  MainMenuLayer* menu = enter(true);
  ASSERT_NE(menu, nullptr);
  menu->retain();
  std::unique_ptr<MainMenuLayer, void (*)(MainMenuLayer*)> keep(menu, [](MainMenuLayer* m) { m->release(); });
  seconds(2.1f);
  KeyNavigator& keys = KeyNavigator::shared();
  MenuItem* store = menu->getStoreItem();
  ASSERT_NE(store, nullptr);
  auto storeOpen = [&] { return menu->getChildByTag(MainMenuLayer::kTagStorePrompt) != nullptr; };
  auto closeStore = [&] {
    seconds(0.6f);  // its fade-in
    // Called only while the panel is open. Neither mark may show then, whichever of the two opened
    // it.
    EXPECT_FALSE(store->isFocused() || store->isHovered()) << "none while the panel is open";
    backKey();
    seconds(1.0f);
    // A failure here returns from the lambda alone; the test itself goes on with the next check.
    ASSERT_FALSE(storeOpen());
  };

  // At most 12 presses, so a button that cannot be reached fails the check below instead of
  // looping forever.
  for (int guard = 0; guard < 12 && menu->getMenu()->getFocusedItem() != store; ++guard) keys.key(NavigationKey::Next);
  ASSERT_EQ(menu->getMenu()->getFocusedItem(), store);
  keys.key(NavigationKey::Activate);
  frames(2);
  ASSERT_TRUE(storeOpen()) << "Enter on the store button opens the store";
  EXPECT_FALSE(store->isFocused()) << "no focus frame under the panel's shadow";
  EXPECT_NE(keys.activeMenu(), menu->getMenu());
  closeStore();
  EXPECT_EQ(menu->getMenu()->getFocusedItem(), store) << "the focus is back on the button that opened it";

  const Point at = centre(store);
  // The pointer's y counts from the top and design points count from the bottom, so a centre at y
  // = 100 is passed as 700.
  keys.pointerMoved(at.x, 800 - at.y);
  EXPECT_TRUE(store->isHovered());
  EXPECT_FALSE(store->isFocused()) << "the pointer takes over from the keyboard";
  tap(at);
  frames(1);
  ASSERT_TRUE(storeOpen()) << "a click on the store button opens the store";
  EXPECT_FALSE(store->isHovered()) << "no light under the panel's shadow";
  closeStore();
  // No new pointer movement is sent after the panel closes, so the light has to come back from the
  // last known position.
  EXPECT_TRUE(store->isHovered()) << "the pointer is still over the button";
  EXPECT_FALSE(store->isFocused());
  keys.key(NavigationKey::Next);
  EXPECT_FALSE(store->isHovered()) << "a key takes over from the pointer: one light at a time";
}
