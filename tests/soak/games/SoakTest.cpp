// Random whole games through the real frame loop: model and sprites agree after every settle, and
// every object a game made is gone once it is over. FIZZ_SOAK_GAMES sets the count (scripts/soak).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "DataSource.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "MainMenuLayer.h"
#include "StarLayer.h"
#include "ZVAlertLayer.h"
#include "base/AutoreleasePool.h"
#include "base/RefObject.h"
#include "core/Director.h"
#include "core/KeypadDispatcher.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "support/BoardFixture.h"
#include "support/ScenarioHarness.h"
#include "support/ScriptedPlayer.h"

using namespace engine;

namespace {

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end && *end == '\0' && value >= 0 ? value : fallback;
}

GameUser* user() {
  return DataSource::sharedDataSource()->getGameUser();
}

GameLayer* runningGameLayer() {
  Scene* scene = Director::shared().getRunningScene();
  if (!scene || scene->getChildrenCount() != 1) return nullptr;
  return dynamic_cast<GameLayer*>(scene->getChildren()[0]);
}

bool mainMenuRuns() {
  Scene* scene = Director::shared().getRunningScene();
  return scene && scene->getChildrenCount() == 1 && dynamic_cast<MainMenuLayer*>(scene->getChildren()[0]);
}

Point worldCentre(Node* node) {
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteFrameCache::shared().addSpriteFramesWithFile("MainMenu/MainMenu.plist");
    DataSource::sharedDataSource();
  }

  // Plays one game to its end (back at the main menu); false when it got stuck.
  bool playOneGame(std::mt19937& rng, int* stages, int* moves) {
    user()->setMagicStarNumber(static_cast<int>(rng() % 16));
    auto* game = new GameData();
    user()->setCurrentGame(game);
    game->release();
    Director::shared().replaceScene(GameLayer::scene());
    harness_.frame();

    // The weak players lose within a few stages, so a soak covers many whole games.
    const auto strategy = rng() % 2 ? scripted::Strategy::kLargest : scripted::Strategy::kSmallest;
    bool wasLocked = true;
    int lastStage = 0;
    // A game of random play is over within minutes of game time; a stuck flow is not.
    for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
      if (mainMenuRuns()) return true;
      GameLayer* layer = runningGameLayer();
      if (!layer) {
        harness_.frame();
        continue;
      }
      if (layer->getGameData()->getStage() != lastStage) {
        lastStage = layer->getGameData()->getStage();
        ++*stages;
      }
      StarLayer* board = layer->getStarLayer();
      const bool locked = !board || board->getIsLock();
      if (board && wasLocked && !locked) {
        expectConsistent(board, "after a settle");
        if (HasFatalFailure()) return false;
      }
      wasLocked = locked;

      if (ZVAlertLayer* alert = layer->getAlertLayer()) {
        // The paid retry: yes, no, or the back key, once the dialog has faded in.
        if (!alert->getIsShow() && !alert->getIsDismiss() && alert->getParent()) {
          unsigned pick = rng() % 3;
          if (pick == 0)
            harness_.touch(worldCentre(alert->getDoneItem()));
          else if (pick == 1 && alert->getCancelItem())
            harness_.touch(worldCentre(alert->getCancelItem()));
          else
            Director::shared().getKeypadDispatcher()->queueBackKey();
        }
        harness_.frames(1 + static_cast<int>(rng() % 20));
        continue;
      }
      if (locked) {
        // Now and then a touch during the animations, which the board must ignore.
        if (board && rng() % 16 == 0)
          harness_.touch(board->convertToWorldSpace(board->positionWithPos(rng() % 10, rng() % 10)));
        else
          harness_.frame();
        continue;
      }
      scripted::Cell cell;
      const unsigned dice = rng() % 20;
      if (dice == 0) {
        // Anywhere on the board, empty cells and lone cats included.
        harness_.touch(board->convertToWorldSpace(board->positionWithPos(rng() % 10, rng() % 10)));
      } else if (scripted::nextMove(*layer->getGameData(), strategy, &cell)) {
        const Point at = board->convertToWorldSpace(board->positionWithPos(cell.x, cell.y));
        harness_.touch(at);
        harness_.frames(static_cast<int>(rng() % 3));
        harness_.touch(at);
        ++*moves;
      } else {
        harness_.frame();
      }
      if (HasFatalFailure()) return false;
    }
    return false;
  }

  // The game's scenes gone, the frame's objects released and the picture caches emptied: what is left
  // lives for the whole process (records, settings).
  long settledLiveCount() {
    user()->setCurrentGame(nullptr);
    Director::shared().replaceScene(Scene::create());
    harness_.frames(2);
    AutoreleasePool::current().drain();
    SpriteFrameCache::shared().removeAllSpriteFrames();
    TextureCache::shared().removeAllTextures();
    long n = RefObject::liveCount();
    SpriteFrameCache::shared().addSpriteFramesWithFile("MainMenu/MainMenu.plist");
    return n;
  }

  ScenarioHarness harness_{480, 800, "soak"};
};

TEST_F(Soak, RandomGamesKeepModelAndSpritesInStepAndLeaveNoObjectsBehind) {
  const long games = envNumber("FIZZ_SOAK_GAMES", 3);
  std::mt19937 rng(static_cast<unsigned>(envNumber("FIZZ_SOAK_SEED", 20261224)));
  const auto start = std::chrono::steady_clock::now();
  long baseline = -1;
  int stages = 0, moves = 0;
  for (long i = 0; i < games; ++i) {
    SCOPED_TRACE("game " + std::to_string(i));
    ASSERT_TRUE(playOneGame(rng, &stages, &moves)) << "the game never came back to the main menu";
    const long live = settledLiveCount();
    // The first game makes what lives for the process (records, sound manager, kit state).
    if (baseline < 0) baseline = live;
    ASSERT_EQ(live, baseline) << "objects left behind by a game";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %ld games, %d stages, %d moves, %.1f s, %ld live objects after each game\n", games, stages, moves,
              seconds, baseline);
}

}  // namespace
