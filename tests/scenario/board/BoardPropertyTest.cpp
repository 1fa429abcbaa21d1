// Random boards and random touches, during animations too: model and sprites stay in step after every
// settle and agree with an independent oracle (its own flood fill and settle), a locked board ignores
// touches, and every stage ends with the bonus call.
#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <utility>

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

// The test's own model of the board: kinds by column and row (row 0 at the bottom), 0 for empty.
using Cells = std::set<std::pair<int, int>>;
struct Oracle {
  std::array<std::array<int, 10>, 10> kind{};

  explicit Oracle(const std::vector<std::string>& rows) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) kind[x][y] = rows[static_cast<size_t>(9 - y)][static_cast<size_t>(x)] - '0';
  }
  // The same-kind neighbours reached from (x, y), up, down, left and right.
  Cells group(int x, int y) const {
    Cells cells;
    if (x < 0 || x > 9 || y < 0 || y > 9 || kind[x][y] == 0) return cells;
    std::vector<std::pair<int, int>> open{{x, y}};
    while (!open.empty()) {
      auto [cx, cy] = open.back();
      open.pop_back();
      if (cx < 0 || cx > 9 || cy < 0 || cy > 9 || kind[cx][cy] != kind[x][y] || !cells.insert({cx, cy}).second)
        continue;
      open.insert(open.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
    }
    return cells;
  }
  // Clears the cells; cats fall onto what is below them, and empty columns close to the left.
  void clear(const Cells& cells) {
    for (auto [x, y] : cells) kind[x][y] = 0;
    std::array<std::array<int, 10>, 10> settled{};
    int to = 0;
    for (int x = 0; x < 10; ++x) {
      int height = 0;
      for (int y = 0; y < 10; ++y)
        if (kind[x][y]) settled[to][height++] = kind[x][y];
      if (height > 0) ++to;
    }
    kind = settled;
  }
  bool anyMove() const {
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y)
        if (kind[x][y] && group(x, y).size() >= 2) return true;
    return false;
  }
};

Cells selectedCells(StarLayer* layer) {
  Cells cells;
  for (const auto& entry : layer->getSelectedStars()->entries()) {
    const StarData* star = static_cast<StarSprite*>(entry.value)->getStarData();
    cells.insert({star->getPosX(), star->getPosY()});
  }
  return cells;
}

void expectSameBoard(const Oracle& oracle, StarLayer* layer, const char* when) {
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      const StarData* star = layer->getGameData()->starDataWithPos(x, y);
      ASSERT_EQ(star ? static_cast<int>(star->getStarValue()) : 0, oracle.kind[x][y])
          << when << ": cell " << x << "," << y << " differs from the oracle";
    }
  }
}

}  // namespace

TEST_F(BoardScenario, RandomPlayKeepsModelAndSpritesInStepAndEndsEveryStage) {
  std::mt19937 rng(20261222u);
  const int kMoves = 10000;
  int moves = 0, stages = 0, clears = 0;
  while (moves < kMoves) {
    SCOPED_TRACE("stage " + std::to_string(stages));
    const std::vector<std::string> rows = randomRows(rng, 3 + static_cast<int>(rng() % 3));
    Oracle oracle(rows);
    StarLayer* layer = start(rows);
    ASSERT_NE(layer, nullptr);
    expectConsistent(layer, "after the fall-in");
    const float cell = layer->getGameData()->getCellSize();
    size_t checkedEvents = 0;
    int stageMoves = 0;
    while (recorder.count("bonusdone") == 0) {
      ASSERT_LT(stageMoves, 4000) << "the stage never ended";
      Point p;
      int cellX = -1, cellY = -1;  // the cell touched at its centre, if one was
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
        cellX = static_cast<int>(rng() % 10);
        cellY = static_cast<int>(rng() % 10);
        p = layer->positionWithPos(cellX, cellY);
      }

      const bool locked = layer->getIsLock();
      const int before = layer->getGameData()->remainStarNumber();
      const size_t selectedBefore = layer->getSelectedStars()->count();
      const Cells selectionBefore = selectedCells(layer);
      const int scoresBefore = recorder.count("score");
      layer->touchAtPosition(p);
      ++moves;
      ++stageMoves;
      if (locked) {
        ASSERT_EQ(layer->getGameData()->remainStarNumber(), before) << "a locked board ignores touches";
        ASSERT_EQ(layer->getSelectedStars()->count(), selectedBefore);
      }
      if (recorder.count("score") > scoresBefore) {
        ++clears;
        oracle.clear(selectionBefore);
      } else if (!locked) {
        // A selection is exactly the oracle's group of two or more; a lone cat selects nothing.
        const Cells selection = selectedCells(layer);
        if (!selection.empty()) {
          ASSERT_GE(selection.size(), 2u);
          ASSERT_EQ(selection, oracle.group(selection.begin()->first, selection.begin()->second));
        } else if (cellX >= 0) {
          ASSERT_LT(oracle.group(cellX, cellY).size(), 2u) << "a group of two or more was not selected";
        }
      }

      harness.frames(static_cast<int>(rng() % 4));
      // Let a clear run its course, now and then touching on while it does.
      while (layer->getIsLock() && recorder.count("bonusdone") == 0 && rng() % 8 != 0) harness.frame();

      // After every settle (an unlock) and at the end of the stage: one sprite per cat, each at rest on its cell.
      for (; checkedEvents < recorder.events.size(); ++checkedEvents) {
        const std::string& what = recorder.events[checkedEvents].what;
        if (what == "unlock" || what == "gameover") {
          expectConsistent(layer, what.c_str());
          expectSameBoard(oracle, layer, what.c_str());
        }
        if (what == "gameover") {
          EXPECT_FALSE(oracle.anyMove()) << "the stage ended with a move left";
        }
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
