// The real application booted headless through its native entry points at 480x800, with helpers
// that start a game scene on a given board, tap design points and board cells, press the back key
// and advance the frame loop at 1/60 s.
#pragma once
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "AppSetting.h"
#include "DataSource.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "MainMenuLayer.h"
#include "StarData.h"
#include "StarLayer.h"
#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "nodes/Scene.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/BoardRows.h"
#include "support/FixedStep.h"
#include "support/HostInput.h"
#include "support/LibraryStart.h"

namespace gamescene_test {

// Two rows of chequerboard with a pair of kind 1 on top at the left: clearing the pair leaves 18
// cats and no move, 20 points and no bonus.
inline const std::vector<std::string> kFailingBoard = {
    "1132323232",
    "2323232323",
};

class GameSceneFixture : public ::testing::Test, public FixedStep {
 public:
  static void SetUpTestSuite() {
    if (booted_) return;
    const std::string data = testing::TempDir() + "gamescene_" + std::to_string(getpid()) + "/";
    mkdir(data.c_str(), 0700);
    engine::FileUtils::shared().setWritablePath(data);
    engine::SettingsStore::shared().setFilePath(data + "Settings.xml");
    struct stat info;
    if (stat("Resources", &info) == 0) engine::FileUtils::shared().setResourceRoot("Resources");
    engine::AudioEngine::setShared(&audio());
    engine::Application::setCurrentLanguage(engine::kLanguageEnglish);
    test_support::startLibraryAsSetUp(480, 800);
    // Past the splash: the main menu is running and the records exist.
    frames(40);
    booted_ = true;
  }

  void SetUp() override {
    DataSource* source = DataSource::sharedDataSource();
    source->setDidReceiveAd(false);
    source->setAdHeight(0);
    source->getAppSetting()->setIsSoundOn(true);
    user()->setHighScore(0);
    user()->setMagicStarNumber(10);
    user()->setCurrentGame(nullptr);
    audio().clear();
  }

  static engine::RecordingAudioEngine& audio() {
    static engine::RecordingAudioEngine device;
    return device;
  }
  static GameUser* user() { return DataSource::sharedDataSource()->getGameUser(); }

  // Runs frames until the condition holds; false when it did not within the time.
  static bool runUntil(const std::function<bool()>& condition, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      if (condition()) return true;
      frames(1);
    }
    return condition();
  }

  // The game layer of the running scene, if it is one.
  static GameLayer* gameLayer() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<GameLayer*>(scene->getChildren()[0]);
  }
  static bool mainMenuRuns() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    return scene && scene->getChildrenCount() == 1 && dynamic_cast<MainMenuLayer*>(scene->getChildren()[0]);
  }

  // Makes the game the current one and replaces the running scene with a game scene on it.
  static GameLayer* startGame(GameData* game) {
    user()->setCurrentGame(game);
    engine::Director::shared().replaceScene(GameLayer::scene());
    frames(1);
    return gameLayer();
  }
  // A new game whose first board is given.
  static GameLayer* startGameWithBoard(const std::vector<std::string>& rows) {
    GameData* game = new GameData();
    fillBoard(game, rows);
    GameLayer* layer = startGame(game);
    game->release();
    return layer;
  }

  // Stage 2 at 1500 points, begun at 1200, on the failing board: clearing the pair at (0, 1) loses
  // the stage, and the player is asked whether to pay to go on.
  static GameLayer* startStageAboutToFail() {
    GameData* game = new GameData();
    fillBoard(game, kFailingBoard);
    game->setStage(2);
    game->setScore(1500);
    game->setStageStartScore(1200);
    GameLayer* layer = startGame(game);
    game->release();
    return layer;
  }

  static bool boardUnlocked() {
    GameLayer* layer = gameLayer();
    return layer && layer->getStarLayer() && !layer->getStarLayer()->getIsLock();
  }
  static bool waitUnlocked(float seconds = 8) { return runUntil(boardUnlocked, seconds); }

  // A tap at a design point: down in one frame, up in the next.
  static void tap(const engine::Point& design) { host_input::tap(design); }
  static void tapCell(int x, int y) {
    StarLayer* board = gameLayer()->getStarLayer();
    tap(board->convertToWorldSpace(board->positionWithPos(x, y)));
  }
  // Selects the group at the cell and clears it.
  static void clearAt(int x, int y) {
    tapCell(x, y);
    tapCell(x, y);
  }
  static void backKey() { host_input::backKey(); }

  static int effectCount(const std::string& file) {
    int n = 0;
    for (const auto& call : audio().calls()) n += call.op == "playEffect" && call.file == file;
    return n;
  }

 private:
  static inline bool booted_ = false;
};

}  // namespace gamescene_test
