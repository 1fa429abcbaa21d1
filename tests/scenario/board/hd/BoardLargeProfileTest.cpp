// The board on the 720x1280 profile: 72-point cells, the cats' margin, its gravity, frame and bursts.
#include <cmath>

#include "ExplodeParticle.h"
#include "FreeFallAction.h"
#include "support/BoardFixture.h"

using namespace engine;

// Plays one tiny board on a 720x1280 screen and checks that sizes, fall times and bursts scale
// with its 72-point cells. The single test goes in play order: build, fall in, select a pair,
// clear it, let the rest settle. Each stage relies on the one before, and the recorder supplies
// the event times that the fall sound is measured against.
class LargeBoard : public ::testing::Test {
 protected:
  void SetUp() override { SpriteFrameCache::shared().addSpriteFramesWithFile("Game/Game.plist"); }
  ScenarioHarness harness{720, 1280, "board_hd"};
  RecordingDelegate recorder{&harness};
};

TEST_F(LargeBoard, CellsScalesFallsAndBurstsFollowTheProfile) {
  ASSERT_EQ(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType(), kResolution720x1280);
  StarLayer* layer = StarLayer::create(boardFromRows({".2", "11"}));
  ASSERT_NE(layer, nullptr);
  layer->setStarLayerDelegate(&recorder);
  harness.runWithNode(layer);
  // Centre of a cell: half a cell plus whole cells, so column 2 is 36 + 2 * 72 = 180 and row 3 is
  // 36 + 3 * 72 = 252.
  EXPECT_EQ(layer->positionWithPos(2, 3), Point(36 + 144, 36 + 216));
  auto* cat = static_cast<StarSprite*>(layer->getStarSprites()->objectForKey("0_0"));
  ASSERT_NE(cat, nullptr);
  EXPECT_FLOAT_EQ(cat->getScale() * cat->getContentSize().width, 70) << "72-point cells less a margin of 2";
  EXPECT_FLOAT_EQ(cat->getPositionY(), 36 + 1280);
  EXPECT_EQ(FreeFallAction::create(Point(), Point(0, -1))->getGravity(), 4500);

  float ready = layer->showStars();
  // Falling 1280 points at 4500 takes about 0.754 s, so with the 0.1 s added the board is ready
  // after 0.854 s at the earliest.
  EXPECT_GE(ready, std::sqrt(2 * 1280 / 4500.0f) + 0.1f - 1e-4f);
  harness.advance(ready);
  expectConsistent(layer, "after the fall-in");

  // A touch 71 points into the first cell is still column 0.
  layer->touchAtPosition(Point(71, 10));
  ASSERT_EQ(layer->getSelectedStars()->count(), 2u);
  auto* frame = static_cast<Sprite*>(cat->getChildByTag(StarSprite::kSelectedFrameTag));
  ASSERT_NE(frame, nullptr);
  EXPECT_NEAR(frame->getContentSize().width * frame->getScale() * cat->getScale(), 74, 1e-3);

  float t0 = harness.now();
  // x = 100 lies in column 1, the other cat of the selected pair, so this second touch clears
  // both.
  layer->touchAtPosition(Point(100, 10));
  harness.advance(0.05f);
  ExplodeParticle* burst = nullptr;
  for (Node* child : layer->getChildren())
    if (auto* p = dynamic_cast<ExplodeParticle*>(child)) burst = p;
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getGravity(), Point(0, -1600));
  EXPECT_EQ(burst->getZOrder(), 10);
  EXPECT_NE(burst->getTexture(), nullptr);

  // The cat above column 1 falls one 72-point row after the 15-point rise.
  ASSERT_TRUE(harness.advanceUntil([&] { return recorder.count("eliminated") > 0; }, 1.0f));
  float settle = recorder.of("eliminated")[0].time;
  harness.advance(1.0f);
  std::vector<float> falls;
  for (const auto& c : harness.effectsSince(t0))
    if (c.call.file == "EffectFall.wav") falls.push_back(c.time - settle);
  ASSERT_EQ(falls.size(), 1u);
  // The drop is 72 + 15 = 87 points, about 0.197 s, which puts the sound near 0.297 s after the
  // clear.
  expectAt(falls[0], 0.1 + std::sqrt(2.0 * (72 + 15) / 4500.0), "fall sound");
  expectConsistent(layer, "after settling");
  // Column 0 is now empty, so the surviving cat has also moved left from column 1.
  EXPECT_EQ(keysOf(layer->getStarSprites()), (std::set<std::string>{"0_0"}));
}
