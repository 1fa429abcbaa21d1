// Cat sprites with real content: the selected look, the leftover order, and a board dropped mid-move.
#include "NumberInt.h"
#include "ReplaceParticle.h"
#include "base/RefArray.h"
#include "core/Touch.h"
#include "support/BoardFixture.h"

using namespace engine;

// Checks cat sprites and small boards made with the game's real pictures: the selected look, the
// order of leftovers, the end of a board in the middle of its bursts, touch coordinates and the
// column lists. The BoardScenario fixture supplies the frame loop as harness and the delegate's
// recorded calls as recorder, and start() puts up a board from rows of digits. Rows are written
// from the top down, so the last string is row 0, and a cell's key is its column, an underscore
// and its row.
TEST_F(BoardScenario, SelectedLookAddsAFrameBehindTheCatAndHops) {
  StarData* data = StarData::create(kStarValue4, 2, 3);
  StarSprite* sprite = StarSprite::create(data);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getStarData(), data);
  // Makes the cat 46 points wide whatever the size of its picture; one 92 wide would get a scale
  // of 0.5.
  sprite->setScale(46.0f / sprite->getContentSize().width);
  sprite->setPosition(100, 100);
  harness.runWithNode(sprite);
  SpriteFrameCache& frames = SpriteFrameCache::shared();

  sprite->selected();
  EXPECT_TRUE(sprite->isFrameDisplayed(frames.spriteFrameByName("Game/CatOn4.png")));
  auto* frame = dynamic_cast<Sprite*>(sprite->getChildByTag(StarSprite::kSelectedFrameTag));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getZOrder(), -1);
  EXPECT_EQ(frame->getPosition(), Point(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
  // The frame is the cat's child, so the cat's scale applies to it as well. 50 points against the
  // cat's 46 leave a rim of 2 on each side.
  EXPECT_NEAR(frame->getContentSize().width * frame->getScale() * sprite->getScale(), 50, 1e-3)
      << "50 points on screen";
  harness.advance(0.1f);
  EXPECT_NEAR(sprite->getPositionY(), 103, 1e-3) << "up by 3 in 0.1 s";
  harness.advance(0.1f);
  EXPECT_NEAR(sprite->getPositionY(), 100, 1e-3) << "and back";

  // Twice selected: two frames under the same tag; unselecting removes one.
  sprite->selected();
  size_t children = sprite->getChildrenCount();
  EXPECT_EQ(children, 2u);
  sprite->unselected();
  EXPECT_EQ(sprite->getChildrenCount(), 1u);
  // The plain picture is back although one of the two frames is still attached.
  EXPECT_TRUE(sprite->isFrameDisplayed(frames.spriteFrameByName("Game/Cat4.png")));

  EXPECT_EQ(StarSprite::create(nullptr), nullptr);
  EXPECT_EQ(StarSprite::create(StarData::create(static_cast<StarValue>(8), 0, 0)), nullptr) << "no such picture";
  EXPECT_NE(ReplaceParticle::create()->getTexture(), nullptr);
}

TEST_F(BoardScenario, LeftoverOrderComparesRowsThenColumns) {
  auto cat = [](int x, int y) { return StarSprite::create(StarData::create(kStarValue1, x, y)); };
  struct Case {
    StarSprite *a, *b;
    int result;
  };
  // The row decides first: (0, 5) beats (9, 4). Within a row the larger column wins: (6, 2) beats
  // (5, 2). Null ranks below a cat, and two nulls are equal.
  const Case cases[] = {{nullptr, nullptr, 0},      {cat(0, 0), nullptr, 1},    {nullptr, cat(0, 0), -1},
                        {cat(0, 5), cat(9, 4), 1},  {cat(9, 4), cat(0, 5), -1}, {cat(6, 2), cat(5, 2), 1},
                        {cat(5, 2), cat(6, 2), -1}, {cat(3, 3), cat(3, 3), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(StarLayer::sortStarSprite(c.a, c.b), c.result) << cellOf(c.a) << " " << cellOf(c.b);
  EXPECT_EQ(StarLayer::create(nullptr), nullptr);
}

TEST_F(BoardScenario, ABoardDroppedWhileItsCatsBurstStopsTheirCallBacks) {
  StarLayer* layer = start({"11111", "22222"});
  ASSERT_NE(layer, nullptr);
  touchCell(layer, 0, 0);
  // The group grows from left to right, so column 4 bursts last, at 4 x 0.12 = 0.48 s. At 0.13 s
  // two bursts are due and this one is still waiting.
  auto* lastToBurst = static_cast<Node*>(layer->getSelectedStars()->objectForKey("4_0"));
  ASSERT_NE(lastToBurst, nullptr);
  // Keeps the cat readable after its board is gone.
  lastToBurst->retain();
  touchCell(layer, 0, 0);
  harness.advance(0.13f);
  ASSERT_GT(lastToBurst->numberOfRunningActions(), 0u);
  // The scene lets go of the board without cleanup while bursts are pending: the board is destroyed
  // and must not leave its cats calling back into it.
  layer->setStarLayerDelegate(nullptr);
  // Holds the board through its removal from the scene, so that its own actions can be stopped
  // before the release below destroys it.
  layer->retain();
  layer->removeFromParentAndCleanup(false);
  layer->stopAllActions();
  layer->release();
  EXPECT_EQ(lastToBurst->getParent(), nullptr) << "the board is gone";
  EXPECT_EQ(lastToBurst->numberOfRunningActions(), 0u);
  // Runs well past 0.48 s, when a call back left behind would have fired into the destroyed board.
  harness.advance(1.0f);
  lastToBurst->release();
}

namespace {

// Stands in for the game scene's touch handler: a touch in the board's space goes to the board.
class TouchForwarder : public Layer {
 public:
  static TouchForwarder* create(StarLayer* board) {
    auto* layer = createAutoreleased<TouchForwarder>();
    layer->board_ = board;
    // Being a child keeps the board alive, so board_ can be a plain pointer without a reference of
    // its own.
    layer->addChild(board);
    layer->setTouchEnabled(true);
    return layer;
  }
  void touchesBegan(const std::vector<Touch*>& touches) override {
    for (Touch* touch : touches) board_->touchAtPosition(board_->convertTouchToNodeSpace(touch));
  }

 private:
  StarLayer* board_ = nullptr;
};

}  // namespace

TEST_F(BoardScenario, ScreenTouchesReachTheBoardInItsOwnCoordinates) {
  StarLayer* layer = StarLayer::create(boardFromRows({"2", "11"}));
  ASSERT_NE(layer, nullptr);
  layer->setStarLayerDelegate(&recorder);
  layer->setPosition(0, 100);
  harness.runWithNode(TouchForwarder::create(layer));
  harness.advance(layer->showStars());

  // The board sits 100 up, so screen point (72, 124) is (72, 24) on the board: with 48 point
  // cells, column 1 of row 0.
  harness.touch(Point(24 + 48, 24 + 100));
  ASSERT_EQ(recorder.count("select"), 1);
  EXPECT_EQ(recorder.of("select")[0].value, 2);
  harness.touch(Point(24, 24 + 100 + 48));
  EXPECT_EQ(layer->getSelectedStars()->count(), 0u) << "the lone cat above drops the selection";
  // (10, 110) is (10, 10) on the board, cell 0_0: the first touch selects the pair again and the
  // second clears it.
  harness.touch(Point(10, 110));
  harness.touch(Point(10, 110));
  EXPECT_EQ(recorder.count("score"), 1);
}

TEST_F(BoardScenario, ColumnListsHoldEachColumnOnce) {
  StarLayer* layer = start({"1"});
  ASSERT_NE(layer, nullptr);
  RefArray* columns = RefArray::create();
  for (int x : {4, 4, 5}) {
    NumberInt* column = NumberInt::create(x);
    // Columns are compared by number, not by object: the two entries for 4 are separate NumberInt
    // objects, yet the second is not added.
    if (!layer->containsRows(columns, column)) columns->addObject(column);
  }
  ASSERT_EQ(columns->count(), 2u);
  EXPECT_EQ(static_cast<NumberInt*>(columns->objectAtIndex(0))->getIntValue(), 4);
  EXPECT_EQ(static_cast<NumberInt*>(columns->objectAtIndex(1))->getIntValue(), 5);
  EXPECT_FALSE(layer->containsRows(nullptr, NumberInt::create(4)));
  EXPECT_FALSE(layer->containsRows(columns, nullptr));
}
