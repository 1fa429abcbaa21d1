// Board rules: scores, targets, key parsing, the move check, fresh boards and stage changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "DrainPool.h"
#include "GameData.h"
#include "StarData.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

namespace {

// A board holding exactly the given cells, in a GameData whose generated board is dropped.
struct Cell {
  // value is cast straight to a StarValue, so tables keep it within 1 to 5; a cell written as {2,
  // 3, 4} reads back as kStarValue4 at x 2, y 3.
  int x, y, value;
};
// The caller owns the returned game and ends its use with release(); the tests that call this open
// a DrainPool first.
GameData* boardWith(const std::vector<Cell>& cells) {
  auto* game = new GameData();
  // The constructor has already filled all 100 cells, so each key is removed first; any left over
  // would add to remainStarNumber() and could form pairs the table does not list.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) game->removeStarForKey(StarData::keyFromPos(x, y));
  for (const Cell& c : cells) {
    StarData* data = StarData::create(static_cast<StarValue>(c.value), c.x, c.y);
    game->setStarForKey(data, data->getKey());
  }
  return game;
}

TEST(GameRules, ScoresAndBonus) {
  // The expected scores follow 5 * n * n: 3 cats give 45 and 10 give 500. The score per cat is 5 *
  // n, so 2 cats at 10 each make the same 20.
  const int groups[][2] = {{2, 20}, {3, 45}, {10, 500}, {0, 0}};
  for (const auto& g : groups) EXPECT_EQ(GameData::scoreWithStarNumber(g[0]), g[1]) << g[0];
  EXPECT_EQ(GameData::perscoreWithStarNumber(10), 50);
  EXPECT_EQ(GameData::perscoreWithStarNumber(2) * 2, GameData::scoreWithStarNumber(2));
  // The bonus follows 2000 - 20 * n * n, so 9 left give 2000 - 1620 = 380 and 10 give exactly 0.
  // Beyond that it stays at 0: 15 would come to -2500, and for 100000 the product no longer fits a
  // 32-bit int.
  const int bonus[][2] = {{0, 2000}, {1, 1980}, {9, 380}, {10, 0}, {15, 0}, {100000, 0}};
  for (const auto& b : bonus) EXPECT_EQ(GameData::bonusScoreWithRemain(b[0]), b[1]) << b[0];
}

TEST(GameRules, StageTargets) {
  // The early steps are irregular; from stage 9 the values fit 4000 * (stage - 4). Stage 0 gives
  // -16000 on the same line, and stage 1000000 would give 3999984000, more than an int holds.
  const int targets[] = {1000, 3000, 6000, 8000, 10000, 13000, 15000, 17000, 20000, 24000, 28000, 32000};
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(GameData::targetScoreForStage(s), targets[s - 1]) << "stage " << s;
  EXPECT_EQ(GameData::targetScoreForStage(0), -16000);
  EXPECT_EQ(GameData::targetScoreForStage(1000000), 2147483647);  // saturates instead of overflowing
}

TEST(StarDataKeys, KeysAndParsing) {
  DrainPool pool;
  EXPECT_EQ(StarData::keyFromPos(3, 7)->getString(), "3_7");
  EXPECT_EQ(StarData::keyFromPos(-1, 4)->getString(), "-1_4");
  EXPECT_EQ(StarData::create(kStarValue2, 9, 0)->getKey()->getString(), "9_0");
  struct Case {
    const char* key;
    float x, y;
  };
  // Without "_" or with nothing after it both coordinates are 0, so "3_" loses its 3, while "_5"
  // keeps its 5. A half that is no number reads as 0, a second "_" ends y, and spaces or a plus
  // sign before a number are accepted.
  const Case cases[] = {{"3_7", 3, 7},   {"37", 0, 0},  {"3_", 0, 0},    {"_5", 0, 5},    {"", 0, 0},
                        {"-1_4", -1, 4}, {"a_b", 0, 0}, {"2_3_4", 2, 3}, {" 4_ +6", 4, 6}};
  for (const Case& c : cases) {
    engine::Point p = StarData::posFromKey(c.key);
    EXPECT_EQ(p.x, c.x) << c.key;
    EXPECT_EQ(p.y, c.y) << c.key;
  }
  StarData cat(kStarValue4, 1, 2);
  EXPECT_EQ(cat.getStarFileName()->getString(), "Game/Cat4.png");
  EXPECT_EQ(cat.getStarOnFileName()->getString(), "Game/CatOn4.png");
  EXPECT_EQ(cat.getStarExplodeFileName()->getString(), "Normal/Explode4.pvr.ccz");
  // A default star is a real cat of the first kind at 0, 0, not kStarValueNone.
  StarData fresh;
  EXPECT_EQ(fresh.getStarValue(), kStarValue1);
  EXPECT_EQ(fresh.getPosX(), 0);
}

TEST(StarDataKeys, SameAndNear) {
  // Only a shared side counts as near, so diag and far both fail against a. none1 and none2 are
  // neighbours with equal values and still not the same, which keeps cells without a kind from
  // forming a group.
  StarData a(kStarValue3, 4, 4), right(kStarValue3, 5, 4), diag(kStarValue3, 5, 5), far(kStarValue3, 6, 4),
      other(kStarValue1, 4, 5), none1(kStarValueNone, 0, 0), none2(kStarValueNone, 0, 1);
  EXPECT_TRUE(a.checkNearSame(&right));
  EXPECT_FALSE(a.checkNear(&diag));
  EXPECT_FALSE(a.checkNear(&far));
  EXPECT_TRUE(a.checkNear(&other));
  EXPECT_FALSE(a.checkSame(&other));
  EXPECT_FALSE(none1.checkSame(&none2));
  // Null is an accepted argument and answers false, so the result of looking up an empty cell can
  // be passed on directly.
  EXPECT_FALSE(a.checkSame(nullptr));
  EXPECT_FALSE(a.checkNear(nullptr));
}

TEST(GameRules, MoveCheckOnHandMadeBoards) {
  DrainPool pool;
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    bool over;
  };
  // over is true when no two cats of one kind share a side. The diagonal case fills the other two
  // corners with different kinds, the gap case leaves 1_0 empty between equal cats, and the pair
  // at 9_8 and 9_9 has to be found in the last column and row.
  const Case cases[] = {
      {"empty board", {}, true},
      {"one cat", {{0, 0, 1}}, true},
      {"diagonal pair", {{3, 3, 2}, {4, 4, 2}, {4, 3, 1}, {3, 4, 5}}, true},
      {"horizontal pair", {{0, 0, 2}, {1, 0, 2}}, false},
      {"vertical pair at the top edge", {{9, 8, 5}, {9, 9, 5}}, false},
      {"pair split by a gap", {{0, 0, 4}, {2, 0, 4}}, true},
      {"all five kinds alternating", {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {0, 1, 2}, {1, 1, 1}, {2, 1, 2}}, true},
  };
  for (const Case& c : cases) {
    GameData* game = boardWith(c.cells);
    // Checking the count first shows that the board holds just the listed cells before the verdict
    // on it is tested.
    EXPECT_EQ(game->remainStarNumber(), static_cast<int>(c.cells.size())) << c.name;
    EXPECT_EQ(game->checkGameOver(), c.over) << c.name;
    game->release();
  }
}

TEST(GameRules, CellAccessors) {
  DrainPool pool;
  GameData* game = boardWith({{2, 3, 4}});
  ASSERT_NE(game->starDataWithPos(2, 3), nullptr);
  EXPECT_EQ(game->starDataWithPos(2, 3)->getStarValue(), kStarValue4);
  // The swapped coordinates would find the cat if x and y were mixed up anywhere between key and
  // lookup.
  EXPECT_EQ(game->starDataWithPos(3, 2), nullptr);
  EXPECT_EQ(game->starDataWithPos(-1, 0), nullptr);
  EXPECT_EQ(game->starDataWithPos(10, 3), nullptr);
  // Each of these four calls must leave the board as it is: a null star, a null key, a null key to
  // remove, and a cell that is already empty.
  game->setStarForKey(nullptr, StarData::keyFromPos(1, 1));
  game->setStarForKey(StarData::create(kStarValue1, 1, 1), nullptr);
  game->removeStarForKey(nullptr);
  game->removeStarForKey(StarData::keyFromPos(5, 5));
  EXPECT_EQ(game->remainStarNumber(), 1);
  // Setting an occupied key replaces its star, so the count stays 1, and the lookup returns the
  // same object that was put in, not a copy.
  StarData* replacement = StarData::create(kStarValue1, 2, 3);
  game->setStarForKey(replacement, replacement->getKey());
  EXPECT_EQ(game->starDataWithPos(2, 3), replacement);
  EXPECT_EQ(game->remainStarNumber(), 1);
  game->release();
}

// The expected board is drawn from the same generator state, which is then handed back.
TEST(GameRules, FreshBoardFollowsTheSharedGenerator) {
  DrainPool pool;
  // seed48 is the way to read the state, since it returns the old one while setting a new one; the
  // probe values themselves do not matter. The result points into a static buffer that the next
  // seed48 call overwrites, so it is copied first.
  unsigned short probe[3] = {1, 2, 3};
  unsigned short* previous = seed48(probe);
  unsigned short state[3] = {previous[0], previous[1], previous[2]};
  seed48(state);
  std::vector<int> expected;
  for (int i = 0; i < 100; ++i) expected.push_back(static_cast<int>(lrand48() % 5 + 1));
  // Rewinds the generator so that the constructor draws the same 100 numbers; any other lrand48
  // call before it would shift the whole board.
  seed48(state);

  auto* game = new GameData();
  EXPECT_EQ(game->getStage(), 1);
  EXPECT_EQ(game->getScore(), 0);
  EXPECT_FALSE(game->getIsGameOver());
  EXPECT_FALSE(game->getIsStageCleared());
  EXPECT_EQ(game->getStageStartScore(), 0);
  ASSERT_EQ(game->remainStarNumber(), 100);
  int i = 0;
  for (int x = 0; x < 10; ++x) {
    // i runs on with y as the inner loop, so cell x, y is draw 10 * x + y: 2_3 takes expected[23].
    for (int y = 0; y < 10; ++y, ++i) {
      StarData* data = game->starDataWithPos(x, y);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->getStarValue(), expected[i]) << x << "_" << y;
      EXPECT_EQ(data->getPosX(), x);
      EXPECT_EQ(data->getPosY(), y);
    }
  }
  // Insertion order is column by column, the order the board controller walks.
  const auto& entries = game->getStars()->entries();
  // The second entry is the telling one: a board filled row by row would also begin with 0_0 and
  // end with 9_9, but have 1_0 here.
  EXPECT_EQ(entries.front().key.text, "0_0");
  EXPECT_EQ(std::next(entries.begin())->key.text, "0_1");
  EXPECT_EQ(entries.back().key.text, "9_9");
  game->release();
}

TEST(GameRules, NextStageThenRetryKeepsTheStageStartScore) {
  DrainPool pool;
  auto* game = new GameData();
  game->setScore(1200);
  game->setIsStageCleared(true);
  engine::RefDictionary* oldBoard = game->getStars();
  // The test's own reference keeps the old dictionary valid after the game has moved to a new
  // board; it is given back below.
  oldBoard->retain();
  // One cell fewer tells the boards apart: 99 cells in the old one, 100 in the new.
  game->removeStarForKey(StarData::keyFromPos(0, 0));
  game->goToNextStage();
  EXPECT_EQ(game->getStage(), 2);
  EXPECT_EQ(game->getStageStartScore(), 1200);
  EXPECT_FALSE(game->getIsStageCleared());
  EXPECT_NE(game->getStars(), oldBoard);
  EXPECT_EQ(game->remainStarNumber(), 100);
  EXPECT_EQ(oldBoard->count(), 99u);  // whoever kept the old board keeps its cells
  oldBoard->release();

  // The 2900 is what a retry must discard: the score returns to the 1200 the stage began with, the
  // stage stays 2 with its target of 3000, and the board is full again.
  game->setScore(2900);
  game->setIsGameOver(true);
  game->backToBeginGameState();
  EXPECT_EQ(game->getScore(), 1200);
  EXPECT_EQ(game->getStage(), 2);
  EXPECT_FALSE(game->getIsGameOver());
  EXPECT_EQ(game->remainStarNumber(), 100);
  EXPECT_EQ(game->getTargetScore(), 3000);
  game->release();
}

}  // namespace
