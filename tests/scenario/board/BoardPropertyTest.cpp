// Random boards and random touches, during animations too: model and sprites stay in step after every
// settle, a locked board ignores touches, and every stage ends with the bonus call.
#include <cstdio>
#include <random>

#include "support/BoardFixture.h"

using namespace engine;

namespace {

// A full board of the given number of kinds, from the test's own generator (lrand48 stays untouched
// by it, so the rest of the process sees the sequence it expects).
std::vector<std::string> randomRows(std::mt19937& rng, int kinds) {
  std::vector<std::string> rows(10, std::string(10, '1'));
  for (std::string& row : rows)
    for (char& c : row) c = static_cast<char>('1' + rng() % static_cast<unsigned>(kinds));
  return rows;
}

}  // namespace

TEST_F(BoardScenario, RandomPlayKeepsModelAndSpritesInStepAndEndsEveryStage) {
  std::mt19937 rng(20261222u);
  const int kMoves = 10000;
  int moves = 0, stages = 0, clears = 0;
  while (moves < kMoves) {
    SCOPED_TRACE("stage " + std::to_string(stages));
    StarLayer* layer = start(randomRows(rng, 3 + static_cast<int>(rng() % 3)));
    ASSERT_NE(layer, nullptr);
    expectConsistent(layer, "after the fall-in");
    const float cell = layer->getGameData()->getCellSize();
    size_t checkedEvents = 0;
    int stageMoves = 0;
    while (recorder.count("bonusdone") == 0) {
      ASSERT_LT(stageMoves, 4000) << "the stage never ended";
      Point p;
      unsigned pick = rng() % 10;
      if (pick < 6 && layer->getSelectedStars()->count() > 0) {
        // A cat of the selection: clears it.
        auto it = layer->getSelectedStars()->entries().begin();
        std::advance(it, rng() % layer->getSelectedStars()->count());
        p = static_cast<Node*>(it->value)->getPosition();
      } else if (pick == 6) {
        // Anywhere around the board, off it included.
        std::uniform_real_distribution<float> around(-2 * cell, 12 * cell);
        p = Point(around(rng), around(rng));
      } else {
        p = layer->positionWithPos(static_cast<int>(rng() % 10), static_cast<int>(rng() % 10));
      }

      const bool locked = layer->getIsLock();
      const int before = layer->getGameData()->remainStarNumber();
      const size_t selectedBefore = layer->getSelectedStars()->count();
      const int scoresBefore = recorder.count("score");
      layer->touchAtPosition(p);
      ++moves;
      ++stageMoves;
      if (locked) {
        ASSERT_EQ(layer->getGameData()->remainStarNumber(), before) << "a locked board ignores touches";
        ASSERT_EQ(layer->getSelectedStars()->count(), selectedBefore);
      }
      if (recorder.count("score") > scoresBefore) ++clears;

      harness.frames(static_cast<int>(rng() % 4));
      // Let a clear run its course, now and then touching on while it does.
      while (layer->getIsLock() && recorder.count("bonusdone") == 0 && rng() % 8 != 0) harness.frame();

      // After every settle (an unlock) and at the end of the stage: one sprite per cat, each at rest on its cell.
      for (; checkedEvents < recorder.events.size(); ++checkedEvents) {
        const std::string& what = recorder.events[checkedEvents].what;
        if (what == "unlock" || what == "gameover") expectConsistent(layer, what.c_str());
        if (HasFatalFailure()) return;
      }
    }
    EXPECT_EQ(recorder.count("gameover"), 1);
    EXPECT_EQ(recorder.of("bonusdone")[0].value,
              GameData::bonusScoreWithRemain(static_cast<int>(layer->getStarSprites()->count())));
    ++stages;
  }
  EXPECT_GT(clears, kMoves / 40) << "the random player clears groups, not only misses";
  EXPECT_GT(stages, 10);
  std::printf("%d moves, %d groups cleared, %d stages\n", moves, clears, stages);
}
