// Known boards, a recording delegate and consistency checks for the board scenarios.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameData.h"
#include "StarData.h"
#include "StarEliminateParam.h"
#include "StarLayer.h"
#include "StarLayerDelegate.h"
#include "StarSprite.h"
#include "base/RefDictionary.h"
#include "resources/SpriteFrameCache.h"
#include "support/BoardRows.h"
#include "support/ScenarioHarness.h"

// Lets board tests run a known position and check what the board reports and shows.
// BoardScenario::start() puts a StarLayer into a running scene, plays the drop and empties the
// log, so a test sees only the events its own touches cause. RecordingDelegate stores each
// callback with the harness time, which expectAt() can compare with a planned moment. Cells are
// logged as key text, or "none" without a sprite or its data. expectConsistent() compares sprites
// with the model.
inline std::string cellOf(const StarSprite* sprite) {
  if (!sprite || !sprite->getStarData()) return "none";
  return StarData::keyStringFromPos(sprite->getStarData()->getPosX(), sprite->getStarData()->getPosY());
}

// Every delegate call with its scenario time.
class RecordingDelegate : public StarLayerDelegate {
 public:
  // Calls without a number or cell leave value at 0 and cell empty; -1 marks a null argument.
  struct Event {
    std::string what;
    int value;
    std::string cell;
    float time;
  };
  // The harness is not owned and must outlive the recorder, as each event reads its clock.
  explicit RecordingDelegate(ScenarioHarness* harness) : harness_(harness) {}

  void starLayerDidLock() override { add("lock"); }
  void starLayerDidUnlock() override { add("unlock"); }
  void starLayerDidSelectStars(int count) override { add("select", count); }
  void starLayerGetScore(engine::RefDictionary* selected) override {
    // Keeps a null selection (-1) apart from an empty one (0).
    add("score", selected ? static_cast<int>(selected->count()) : -1);
  }
  // The cell is turned into text during the call, so the entry stays readable after the sprite
  // moves or is freed.
  void starLayerDidEliminateStar(int count, StarSprite* last) override { add("eliminated", count, cellOf(last)); }
  void starLayerWillEliminateStar(StarEliminateParam* param) override {
    add("burst", param ? param->getNumber() : -1, param ? cellOf(param->getStarSprite()) : "none");
  }
  void starLayerGameOver() override { add("gameover"); }
  void starLayerEliminateBonueStar(int bonus) override { add("bonus", bonus); }
  void starLayerDidEliminateBonusStar(int bonus) override { add("bonusdone", bonus); }

  // Returns copies in call order, which stay valid after clear().
  std::vector<Event> of(const std::string& what) const {
    std::vector<Event> out;
    for (const Event& e : events)
      if (e.what == what) out.push_back(e);
    return out;
  }
  int count(const std::string& what) const { return static_cast<int>(of(what).size()); }
  void clear() { events.clear(); }

  std::vector<Event> events;

 private:
  void add(const std::string& what, int value = 0, const std::string& cell = std::string()) {
    events.push_back({what, value, cell, harness_->now()});
  }
  ScenarioHarness* harness_;
};

// A sorted set makes the comparison independent of insertion order. The dictionary must not be
// null.
inline std::set<std::string> keysOf(const engine::RefDictionary* dictionary) {
  std::set<std::string> keys;
  for (const auto& entry : dictionary->entries()) keys.insert(entry.key.text);
  return keys;
}

// The sprites stand for exactly the model's cats, and a sprite at rest sits on its cell's centre.
inline void expectConsistent(StarLayer* layer, const char* when) {
  GameData* data = layer->getGameData();
  // Runs first so that each lookup below finds its star. A failed ASSERT leaves only this
  // function; a caller that must stop has to check HasFatalFailure().
  ASSERT_EQ(keysOf(layer->getStarSprites()), keysOf(data->getStars())) << when;
  for (const auto& entry : layer->getStarSprites()->entries()) {
    auto* sprite = static_cast<StarSprite*>(entry.value);
    StarData* star = static_cast<StarData*>(data->getStars()->objectForKey(entry.key.text));
    // Compares pointers: the sprite must share the model's own object, not an equal copy.
    ASSERT_EQ(sprite->getStarData(), star) << when << " " << entry.key.text;
    // Catches a star whose position changed without being stored under its new key.
    ASSERT_EQ(entry.key.text, StarData::keyStringFromPos(star->getPosX(), star->getPosY())) << when;
    // Sprites still moving are between cells, so only those without running actions are checked
    // for position.
    if (sprite->numberOfRunningActions() == 0) {
      engine::Point centre = layer->positionWithPos(star->getPosX(), star->getPosY());
      ASSERT_NEAR(sprite->getPositionX(), centre.x, 1e-3) << when << " " << entry.key.text;
      ASSERT_NEAR(sprite->getPositionY(), centre.y, 1e-3) << when << " " << entry.key.text;
    }
  }
}

// A time measured in whole frames: at or after the expected time, by at most two frames.
inline void expectAt(float measured, double expected, const std::string& what) {
  // The 2e-3 absorbs float rounding. For an expected 0.3 s, about 0.298 to 0.335 s passes.
  EXPECT_GE(measured, expected - 2e-3) << what;
  EXPECT_LE(measured, expected + 2.0 / 60.0 + 2e-3) << what;
}

class BoardScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("Game/Game.plist");
    ASSERT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("Game/Cat1.png"), nullptr)
        << "build the content target first";
  }

  // The board in a running scene, dropped in and unlocked the way the game scene does it.
  StarLayer* start(GameData* data) {
    StarLayer* layer = StarLayer::create(data);
    EXPECT_NE(layer, nullptr);
    // ASSERT cannot be used in a function that returns a value, so null is handled by hand and
    // callers must check for it.
    if (!layer) return nullptr;
    layer->setStarLayerDelegate(&recorder);
    harness.runWithNode(layer, 1);
    layer->starLayerLock();
    // showStars() returns how long the drop takes; the clock moves on by that much before the
    // unlock, so touches meet a settled board.
    float fallIn = layer->showStars();
    harness.advance(fallIn);
    layer->starLayerUnlock();
    // Drops the events of the setup itself, such as its lock and unlock.
    recorder.clear();
    return layer;
  }
  StarLayer* start(const std::vector<std::string>& rows) { return start(boardFromRows(rows)); }

  void touchCell(StarLayer* layer, int x, int y) { layer->touchAtPosition(layer->positionWithPos(x, y)); }

  ScenarioHarness harness{480, 800, "board"};
  RecordingDelegate recorder{&harness};
};
