// The board through the real frame loop: selection order, timed bursts and sounds, settling, closing
// columns, fall sounds, the end of a stage with its leftover order and bonus, recolouring, touches.
#include <cstdio>
#include <map>

#include "ExplodeParticle.h"
#include "GameSound.h"
#include "ReplaceParticle.h"
#include "base/RefString.h"
#include "resources/SpriteFrameCache.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {

// Plays boards through the real frame loop and compares what the delegate and the audio received,
// and when, with the expected schedule. In the usual course start() puts up a board, a first
// touchCell selects a group, a second one clears it, and advanceUntil waits for "eliminated",
// "unlock" or "gameover"; the recorded time of such an event is then the zero point for later
// checks. Rows are written from the top down, so the last string is row 0, and cells are 48 points
// wide and high. Tests that loop over cases let the time run on at the end of a round so that
// pending work is done before the next board.
std::vector<std::string> cells(const std::vector<RecordingDelegate::Event>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.cell);
  return out;
}

// Counts the fall sounds and, if times is given, appends when each was played. The list is not
// cleared first, so callers pass an empty one.
int fallSounds(const std::vector<ScenarioHarness::TimedCall>& calls, std::vector<float>* times = nullptr) {
  int n = 0;
  for (const auto& c : calls)
    if (c.call.file == "EffectFall.wav") {
      ++n;
      if (times) times->push_back(c.time);
    }
  return n;
}

}  // namespace

TEST_F(BoardScenario, FallInLandsEveryCatOnItsCellWithOneFallSoundPerRow) {
  StarLayer* layer = StarLayer::create(boardFromRows({"1234512345", "2345123451", "3451234512"}));
  ASSERT_NE(layer, nullptr);
  layer->setStarLayerDelegate(&recorder);
  harness.runWithNode(layer, 1);
  for (const auto& entry : layer->getStarSprites()->entries()) {
    auto* sprite = static_cast<StarSprite*>(entry.value);
    Point cell = layer->positionWithPos(sprite->getStarData()->getPosX(), sprite->getStarData()->getPosY());
    EXPECT_FLOAT_EQ(sprite->getPositionY(), cell.y + 800) << "every cat starts one screen above its cell";
    EXPECT_FLOAT_EQ(sprite->getScale(), 46.0f / sprite->getContentSize().width);
  }
  float t0 = harness.now();
  float ready = layer->showStars();
  // A fall of one screen (800 points at 2400) after the last filled row's 0.2 s, and the
  // latest cat's random delay of under 0.1 s.
  EXPECT_GE(ready, std::sqrt(2 * 800 / 2400.0f) + 0.2f - 1e-4f);
  // In numbers: sqrt(1600 / 2400) is about 0.82 s of falling, so the returned time lies between
  // about 1.02 and 1.12 s.
  EXPECT_LE(ready, std::sqrt(2 * 800 / 2400.0f) + 0.3f);
  harness.advance(ready);
  expectConsistent(layer, "after the fall-in");
  for (const auto& entry : layer->getStarSprites()->entries())
    EXPECT_EQ(static_cast<Node*>(entry.value)->numberOfRunningActions(), 0u) << "landed by the returned time";
  // The sounds are counted only after a little more time, so that the ones for the empty rows on
  // top are included as well.
  harness.advance(0.2f);
  EXPECT_EQ(fallSounds(harness.effectsSince(t0)), 10) << "one per row, empty rows included";
}

TEST_F(BoardScenario, SelectionGrowsInNeighbourOrderAndDepthFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
    std::vector<std::string> order;
  };
  // For "branches", (1, 1) first adds its left and right neighbours, 0_1 and 2_1. Then 0_1 is
  // followed all the way up, adding 0_2 and 0_3, before 2_1 gets its turn and adds 2_2.
  const Case cases[] = {
      {"line touched at the left end", {"111"}, 0, 0, {"0_0", "1_0", "2_0"}},
      {"line touched in the middle", {"111"}, 1, 0, {"1_0", "0_0", "2_0"}},
      {"line touched at the right end", {"111"}, 2, 0, {"2_0", "1_0", "0_0"}},
      // Both neighbours of the touched cat come before anything found beyond them; then depth first.
      {"branches", {"1...", "1.1.", "111.", "2323"}, 1, 1, {"1_1", "0_1", "2_1", "0_2", "0_3", "2_2"}},
      {"column touched at the top", {"1", "1", "1", "2"}, 0, 3, {"0_3", "0_2", "0_1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarLayer* layer = start(c.rows);
    ASSERT_NE(layer, nullptr);
    touchCell(layer, c.x, c.y);
    ASSERT_EQ(recorder.count("select"), 1);
    EXPECT_EQ(recorder.of("select")[0].value, static_cast<int>(c.order.size()));
    // The dictionary lists its entries in the order they were added, so the keys show how the
    // group grew. They are read before the second touch, which empties the selection.
    std::vector<std::string> selected;
    for (const auto& entry : layer->getSelectedStars()->entries()) {
      selected.push_back(entry.key.text);
      EXPECT_NE(static_cast<Node*>(entry.value)->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    }
    EXPECT_EQ(selected, c.order);

    // The second touch, on the group's last cat, clears it in the same order.
    touchCell(layer, c.x, c.y);
    EXPECT_TRUE(layer->getIsLock());
    // The last of n cats bursts at 0.12 x (n - 1), so for six cats the last burst is due at 0.60 s
    // and the wait lasts 0.82 s.
    harness.advance(0.12f * c.order.size() + 0.1f);
    EXPECT_EQ(cells(recorder.of("burst")), c.order);
    harness.advance(3.0f);
  }
}

TEST_F(BoardScenario, BurstsFollowEachOther0_12SecondsApartWithRisingSoundsCappedAt14) {
  StarLayer* layer = start({"1111111122", "1111111133"});
  ASSERT_NE(layer, nullptr);
  touchCell(layer, 0, 0);
  // Drops the events of the first touch, so that the counts below belong to the clearing alone.
  recorder.clear();
  float t0 = harness.now();
  // A touch on another cat of the selected group clears it too; it need not be the cat touched
  // first.
  touchCell(layer, 3, 1);
  const int n = 16;

  // At the touch: locked, the model already without the group, and the score asked for once.
  ASSERT_EQ(recorder.count("lock"), 1);
  ASSERT_EQ(recorder.count("score"), 1);
  EXPECT_EQ(recorder.of("score")[0].value, n);
  EXPECT_EQ(layer->getGameData()->remainStarNumber(), 4);
  EXPECT_EQ(layer->getStarSprites()->count(), 4u);
  EXPECT_EQ(layer->getSelectedStars()->count(), 0u);

  harness.advance(0.12f * n);
  std::vector<RecordingDelegate::Event> bursts = recorder.of("burst");
  ASSERT_EQ(bursts.size(), static_cast<size_t>(n));
  std::vector<ScenarioHarness::TimedCall> sounds;
  // A result of 0 from rfind with start 0 means that the file name begins with this text.
  for (const auto& c : harness.effectsSince(t0))
    if (c.call.file.rfind("EliminateEffect", 0) == 0) sounds.push_back(c);
  ASSERT_EQ(sounds.size(), static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const auto& burst = bursts[static_cast<size_t>(k - 1)];
    // The first burst comes with the touch itself and the 16th at 15 x 0.12 = 1.8 s, inside the
    // 1.92 s that have been run.
    expectAt(burst.time - t0, 0.12 * (k - 1), "burst " + std::to_string(k));
    // 5 x 16 = 80 for each cat, which adds up to 1280 for the whole group.
    EXPECT_EQ(burst.value, 5 * n) << "each cat's share is 5 x n";
    char file[32];
    // The number in the file name rises with each burst up to 14; bursts 15 and 16 play number 14
    // again.
    std::snprintf(file, sizeof file, "EliminateEffect%d.wav", k < 14 ? k : 14);
    EXPECT_EQ(sounds[static_cast<size_t>(k - 1)].call.file, file);
    EXPECT_FLOAT_EQ(sounds[static_cast<size_t>(k - 1)].time, burst.time) << "sound and burst in one frame";
  }

  ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("eliminated") > 0; }, 1.0f));
  auto eliminated = recorder.of("eliminated")[0];
  // 0.12 x 16 - 0.1 = 1.82 s, just after the last burst at 1.8 s. The recorded time is compared,
  // as the harness is already further on.
  expectAt(eliminated.time - t0, 0.12 * n - 0.1, "settling starts");
  EXPECT_EQ(eliminated.value, n);
  EXPECT_EQ(eliminated.cell, bursts.back().cell) << "the last cat of the group is handed over";
  EXPECT_EQ(recorder.count("score"), 1);

  ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("unlock") > 0; }, 2.0f));
  expectConsistent(layer, "after settling");
  // With the eight columns to their left empty, columns 8 and 9 end up as columns 0 and 1, each
  // still two cats high.
  EXPECT_EQ(keysOf(layer->getStarSprites()), (std::set<std::string>{"0_0", "0_1", "1_0", "1_1"}));
}

TEST_F(BoardScenario, ColumnsCloseByTheEmptyColumnsToTheirLeftAt0_2SecondsPerColumn) {
  //                  columns 2 and 3 are cleared; column 6 is empty from the start
  StarLayer* layer = start({"....2..5..", "231145.234"});
  ASSERT_NE(layer, nullptr);
  // Grouped before the touches, because a cat's own column number changes when the columns close.
  std::map<int, std::vector<StarSprite*>> byColumn;
  for (const auto& entry : layer->getStarSprites()->entries()) {
    auto* sprite = static_cast<StarSprite*>(entry.value);
    byColumn[sprite->getStarData()->getPosX()].push_back(sprite);
  }
  touchCell(layer, 2, 0);
  touchCell(layer, 2, 0);
  ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("eliminated") > 0; }, 1.0f));
  float settle = recorder.of("eliminated")[0].time;

  struct Move {
    int from, to;
  };
  // The target is the old column less the empty ones to its left: column 5 has 2 and 3 before it
  // and moves to 3, while column 7 also has 6 before it and moves to 4.
  const Move moves[] = {{0, 0}, {1, 1}, {4, 2}, {5, 3}, {7, 4}, {8, 5}, {9, 6}};
  std::map<StarSprite*, float> arrived;
  // Notes for each cat the first frame in which it stands exactly at its target; cats that do not
  // move are noted at once. Nine cats are left: columns 4 and 7 hold two each and the other five
  // one each.
  harness.advanceUntil(
      [&] {
        for (const Move& m : moves)
          for (StarSprite* s : byColumn[m.from])
            if (!arrived.count(s) && s->getPositionX() == layer->positionWithPos(m.to, 0).x) arrived[s] = harness.now();
        return arrived.size() == 9;
      },
      2.0f);
  for (const Move& m : moves) {
    for (StarSprite* s : byColumn[m.from]) {
      SCOPED_TRACE("column " + std::to_string(m.from));
      ASSERT_TRUE(arrived.count(s));
      EXPECT_EQ(s->getStarData()->getPosX(), m.to);
      // The close starts in the frame after settling begins (nothing fell).
      int shift = m.from - m.to;
      // Column 7 moves by three, so its cats arrive at 1/60 + 0.6, about 0.617 s after settling
      // starts.
      if (shift > 0) expectAt(arrived[s] - settle, 1.0 / 60 + 0.2 * shift, "arrival");
    }
  }
  harness.advance(0.1f);
  EXPECT_EQ(recorder.count("gameover"), 1) << "no two same cats touch after the close";
  expectConsistent(layer, "after closing");
}

TEST_F(BoardScenario, OneFallSoundPerDistinctLandingTime) {
  // Time from the start of settling to a landing: 0.1 s of delay, then a fall of 48 points per row
  // plus 15. One row gives 0.1 + sqrt(126 / 2400), about 0.33 s; two rows give about 0.40 s.
  auto fallTime = [](int rows) { return 0.1 + std::sqrt(2.0 * (rows * 48 + 15) / 2400.0); };
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
    std::vector<double> sounds;  // after settling starts
  };
  // In the second case the group takes one cat from column 1 and two from column 2, so the cats
  // above fall one row and two rows and land at different times. In the third both falling cats
  // drop two rows and share one sound.
  const Case cases[] = {
      {"two columns fall one row each", {".23", "311"}, 1, 0, {fallTime(1)}},
      {"one row and two rows", {"..3", ".21", "311"}, 1, 0, {fallTime(1), fallTime(2)}},
      {"two cats of one column, one landing time", {".2", ".3", ".1", "31"}, 1, 0, {fallTime(2)}},
      {"top cats: nothing falls", {".11", "323"}, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarLayer* layer = start(c.rows);
    ASSERT_NE(layer, nullptr);
    touchCell(layer, c.x, c.y);
    touchCell(layer, c.x, c.y);
    ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("eliminated") > 0; }, 1.0f));
    float settle = recorder.of("eliminated")[0].time;
    harness.advance(1.0f);
    std::vector<float> times;
    // Only sounds from the start of settling are counted. This call also fills times, in playing
    // order, which is why the expected times are listed from early to late.
    ASSERT_EQ(fallSounds(harness.effectsSince(settle), &times), static_cast<int>(c.sounds.size()));
    for (size_t i = 0; i < times.size(); ++i) expectAt(times[i] - settle, c.sounds[i], "fall sound");
    expectConsistent(layer, c.name);
    harness.advance(3.0f);
  }
}

TEST_F(BoardScenario, StageEndClearsLeftoversFromTheTopRightWithTheBonusCountdown) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> order;  // leftover cells after the close, in clearing order
  };
  // Leftovers go row by row from the top and from right to left within a row. With "..4" over
  // "1123" the two 1s are cleared and the rest moves two columns left: the 4 to 0_1, the 2 to 0_0
  // and the 3 to 1_0, so the order is 0_1, 1_0, 0_0.
  const Case cases[] = {
      {"board cleared completely", {"11"}, {}},
      {"three leftovers", {"..4", "1123"}, {"0_1", "1_0", "0_0"}},
      {"fifteen leftovers",
       {"..23232", "..32323", "1123232"},
       {"4_2", "3_2", "2_2", "1_2", "0_2", "4_1", "3_1", "2_1", "1_1", "0_1", "4_0", "3_0", "2_0", "1_0", "0_0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarLayer* layer = start(c.rows);
    ASSERT_NE(layer, nullptr);
    touchCell(layer, 0, 0);
    touchCell(layer, 0, 0);
    ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("gameover") > 0; }, 2.0f));
    expectConsistent(layer, "at the end of the stage");
    float end = recorder.of("gameover")[0].time;
    const int r = static_cast<int>(c.order.size());
    EXPECT_EQ(layer->getStarSprites()->count(), static_cast<size_t>(r));

    std::map<std::string, StarSprite*> sprites;
    for (const auto& entry : layer->getStarSprites()->entries())
      sprites[entry.key.text] = static_cast<StarSprite*>(entry.value);
    std::map<std::string, float> gone;
    // A cat counts as gone in the first frame in which it has no parent. The pointers stay usable
    // because the dictionary keeps the leftovers.
    harness.advanceUntil(
        [&] {
          for (auto& [cell, sprite] : sprites)
            if (!gone.count(cell) && !sprite->getParent()) gone[cell] = harness.now();
          return recorder.count("bonusdone") > 0;
        },
        4.0f);

    std::vector<RecordingDelegate::Event> bonus = recorder.of("bonus");
    ASSERT_EQ(bonus.size(), static_cast<size_t>(r));
    for (int k = 1; k <= r; ++k) {
      // The calls start 0.7 s after the end of the stage and are 0.2 s apart, up to ten steps: the
      // 11th comes at 2.7 s, and the 12th to 15th share that time with it.
      double at = 0.7 + 0.2 * std::min(k - 1, 10);
      const std::string& cell = c.order[static_cast<size_t>(k - 1)];
      // The countdown runs 1980, 1920, 1820 and so on; the 10th leftover brings it to 2000 - 20 x
      // 100 = 0, where it stays.
      EXPECT_EQ(bonus[static_cast<size_t>(k - 1)].value, std::max(0, 2000 - 20 * k * k));
      expectAt(bonus[static_cast<size_t>(k - 1)].time - end, at, "bonus call " + std::to_string(k));
      ASSERT_TRUE(gone.count(cell)) << cell;
      expectAt(gone[cell] - end, at, "cat " + cell + " leaves");
    }
    ASSERT_EQ(recorder.count("bonusdone"), 1);
    auto done = recorder.of("bonusdone")[0];
    EXPECT_EQ(done.value, GameData::bonusScoreWithRemain(r));
    // The closing call takes the slot after the last leftover: 0.7 s with none, 1.3 s with three.
    // With fifteen the cap puts it at 2.7 s, together with the last cats.
    expectAt(done.time - end, 0.7 + 0.2 * std::min(r, 10), "final bonus call");
    EXPECT_TRUE(layer->getIsLock()) << "the board stays locked after the end of a stage";
    EXPECT_EQ(recorder.count("unlock"), 0);
    EXPECT_EQ(layer->getStarSprites()->count(), static_cast<size_t>(r)) << "leftovers stay in the dictionary";
    harness.advance(3.6f);
  }
}

TEST_F(BoardScenario, LeftoversBlinkThenStayVisible) {
  StarLayer* layer = start({"..4", "1123"});
  ASSERT_NE(layer, nullptr);
  touchCell(layer, 0, 0);
  touchCell(layer, 0, 0);
  ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("gameover") > 0; }, 2.0f));
  // 0_0 is the last of the three leftovers to go, 1.1 s after the end of the stage, so it is still
  // on the board for the checks below.
  auto* sprite = static_cast<StarSprite*>(layer->getStarSprites()->objectForKey("0_0"));
  ASSERT_NE(sprite, nullptr);
  int hidden = 0;
  for (int i = 0; i < 40; ++i) {
    harness.frame();
    hidden += sprite->isVisible() ? 0 : 1;
  }
  EXPECT_GT(hidden, 5) << "the cats blink while the stage ends";
  harness.advance(0.05f);
  EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(BoardScenario, RecolouringRunsTheWholeSequenceEvenForTheCatsOwnKind) {
  // The cat at 2_0 is already of kind 3, so the first round recolours it to what it is and the
  // second to another kind.
  const StarValue kinds[] = {kStarValue3, kStarValue5};
  for (StarValue kind : kinds) {
    SCOPED_TRACE(kind);
    StarLayer* layer = start({"345", "123"});
    ASSERT_NE(layer, nullptr);
    auto* sprite = static_cast<StarSprite*>(layer->getStarSprites()->objectForKey("2_0"));
    float normal = sprite->getScale();
    // A child added to the layer beyond this number is the sign that the sparkle has appeared.
    size_t children = layer->getChildrenCount();
    float t0 = harness.now();
    // The position is given in cells and its fraction is dropped, so (2.7, 0.2) means cell 2_0.
    layer->replaceStarAtPos(Point(2.7f, 0.2f), kind);
    EXPECT_EQ(layer->getGameData()->starDataWithPos(2, 0)->getStarValue(), kind) << "the model changes at once";
    EXPECT_FALSE(layer->getIsLock());

    ASSERT_TRUE(harness.advanceUntil([&] { return layer->getChildrenCount() > children; }, 1.0f));
    expectAt(harness.now() - t0, 0.3, "the sparkle follows the shrink");
    EXPECT_NE(dynamic_cast<ReplaceParticle*>(layer->getChildren().back()), nullptr);
    std::vector<ScenarioHarness::TimedCall> effects = harness.effectsSince(t0);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].call.file, "EffectReplace.wav");
    char frame[32];
    std::snprintf(frame, sizeof frame, "Game/Cat%d.png", static_cast<int>(kind));
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName(frame)));

    harness.advance(0.35f);
    EXPECT_FLOAT_EQ(sprite->getScale(), normal) << "grown back to its cell";
    // With the 0.35 s above this is 1.05 s since the sparkle appeared, just past its 1 s.
    harness.advance(0.7f);
    EXPECT_EQ(layer->getChildrenCount(), children) << "the sparkle is removed after 1 s";
    expectConsistent(layer, "after recolouring");
  }
}

TEST_F(BoardScenario, RecolouringIgnoresEmptyCellsAndKindsWithoutPictures) {
  StarLayer* layer = start({"123"});
  ASSERT_NE(layer, nullptr);
  float t0 = harness.now();
  // The four calls are an empty cell, the value for no cat, a kind without a picture and a
  // position that is not a number. Each must leave the model as it is and start no sequence, which
  // the lack of any sound confirms.
  layer->replaceStarAtPos(Point(5, 5), kStarValue2);
  layer->replaceStarAtPos(Point(0, 0), kStarValueNone);
  layer->replaceStarAtPos(Point(0, 0), static_cast<StarValue>(9));
  layer->replaceStarAtPos(Point(NAN, 0), kStarValue2);
  EXPECT_EQ(layer->getGameData()->starDataWithPos(0, 0)->getStarValue(), kStarValue1);
  harness.advance(1.0f);
  EXPECT_TRUE(harness.effectsSince(t0).empty());
}

TEST_F(BoardScenario, TouchesOutsideTheGroupOnlyDropTheSelection) {
  struct Case {
    const char* name;
    Point point;  // in cells
    bool clears;
  };
  // A point less than one cell outside the left or lower edge still counts as column 0 or row 0,
  // so -0.5 and -0.7 hit the group, while -1.5 misses the board.
  const Case cases[] = {
      {"a lone cat", {2.5f, 0.5f}, false},
      {"another lone cat", {0.5f, 1.5f}, false},
      {"an empty cell", {5.5f, 5.5f}, false},
      {"right of the board", {10.5f, 0.5f}, false},
      {"below the board by more than a cell", {0.5f, -1.5f}, false},
      {"not a number", {NAN, 0.5f}, false},
      {"far away", {1e30f, -1e30f}, false},
      {"a little left of the board hits column 0", {-0.5f, 0.5f}, true},
      {"a little below the board hits row 0", {1.5f, -0.7f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarLayer* layer = start({"4...", "1132"});
    ASSERT_NE(layer, nullptr);
    touchCell(layer, 0, 0);
    ASSERT_EQ(layer->getSelectedStars()->count(), 2u);
    // Used only when the group is not cleared, since in the other cases this cat leaves the board.
    auto* first = static_cast<StarSprite*>(layer->getStarSprites()->objectForKey("0_0"));
    // Lets a frame pass before t0 is taken, so that sounds from the selecting touch are not
    // counted against the touch under test.
    harness.frame();
    recorder.clear();
    float t0 = harness.now();
    layer->touchAtPosition(Point(c.point.x * 48, c.point.y * 48));
    EXPECT_EQ(layer->getSelectedStars()->count(), 0u);
    EXPECT_EQ(recorder.count("select"), 0) << "a lone cat or no cat selects nothing";
    EXPECT_EQ(layer->getIsLock(), c.clears);
    EXPECT_EQ(recorder.count("score"), c.clears ? 1 : 0);
    if (!c.clears) {
      EXPECT_EQ(first->getChildByTag(StarSprite::kSelectedFrameTag), nullptr) << "the old group is unselected";
      harness.advance(0.3f);
      // Each unwanted sound is reported by file and time, which says more than a wrong count.
      for (const auto& e : harness.effectsSince(t0)) ADD_FAILURE() << "sound " << e.call.file << " at " << e.time - t0;
    }
    harness.advance(3.0f);
  }
}

TEST_F(BoardScenario, LockedBoardIgnoresTouchesAndKeepsTheSelection) {
  StarLayer* layer = start({"4...", "1132"});
  ASSERT_NE(layer, nullptr);
  touchCell(layer, 0, 0);
  layer->starLayerLock();
  // On an unlocked board this touch would clear the group and the next one, on a lone cat, would
  // drop the selection; locked, neither happens.
  touchCell(layer, 0, 0);
  touchCell(layer, 2, 0);
  EXPECT_EQ(layer->getSelectedStars()->count(), 2u);
  EXPECT_EQ(recorder.count("score"), 0);
  EXPECT_EQ(layer->getGameData()->remainStarNumber(), 5);
  layer->starLayerUnlock();
  // A single touch clears the group after unlocking, which shows that the selection made before
  // the lock is still in force.
  touchCell(layer, 1, 0);
  EXPECT_EQ(recorder.count("score"), 1);
}

TEST_F(BoardScenario, LeavingBurstsEveryEighthCatAndKeepsTheModel) {
  GameData* data = boardFromRows({"1234512345", "2345123451", "3451234512", "4512345123", "5123451234", "1234512345",
                                  "2345123451", "3451234512", "4512345123", "5123451234"});
  StarLayer* layer = start(data);
  ASSERT_NE(layer, nullptr);
  float t0 = harness.now();
  layer->eliminateAllStarSprites();
  int onScreen = 0;
  // Counted before any frame runs: the cats without a burst have already left. Of 100 cats,
  // numbers 0, 8, 16 and so on to 96 remain, which makes 13.
  for (const auto& entry : layer->getStarSprites()->entries())
    onScreen += static_cast<Node*>(entry.value)->getParent() ? 1 : 0;
  EXPECT_EQ(onScreen, 13) << "every eighth of 100 stays for its burst";
  // At the spacing of 0.02 s that the next test checks, the 13th burst is due at 0.24 s, so all of
  // them are over by now.
  harness.advance(0.3f);
  for (const auto& entry : layer->getStarSprites()->entries())
    EXPECT_EQ(static_cast<Node*>(entry.value)->getParent(), nullptr);
  // Only the sprites leave the screen; the dictionary and the model keep their 100 entries.
  EXPECT_EQ(layer->getStarSprites()->count(), 100u);
  EXPECT_EQ(data->remainStarNumber(), 100);
  std::vector<ScenarioHarness::TimedCall> effects = harness.effectsSince(t0);
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects[0].call.file, "EliminateEffect1.wav");
}

TEST_F(BoardScenario, SmallBoardLeavingBurstsEveryCat0_02SecondsApart) {
  StarLayer* layer = start({"1234"});
  ASSERT_NE(layer, nullptr);
  std::vector<Node*> sprites;
  for (const auto& entry : layer->getStarSprites()->entries()) sprites.push_back(static_cast<Node*>(entry.value));
  float t0 = harness.now();
  layer->eliminateAllStarSprites();
  // -1 marks a cat that is still on the board; its time is written once, in the first frame
  // without a parent.
  std::vector<float> gone(sprites.size(), -1);
  harness.advanceUntil(
      [&] {
        bool all = true;
        for (size_t i = 0; i < sprites.size(); ++i) {
          if (gone[i] < 0 && !sprites[i]->getParent()) gone[i] = harness.now() - t0;
          all = all && gone[i] >= 0;
        }
        return all;
      },
      1.0f);
  // The four cats go at 0, 0.02, 0.04 and 0.06 s, in the order in which the dictionary lists them.
  for (size_t i = 0; i < sprites.size(); ++i) expectAt(gone[i], 0.02 * i, "cat " + std::to_string(i));
}
