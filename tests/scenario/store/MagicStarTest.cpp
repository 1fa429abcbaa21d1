// The magic-star panel over a real board in a plain scene without a host (channel 0): picking,
// the price of one fish, the touch rule, sliding in and out, and the shop button.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "IAPCallback.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "NotificationNames.h"
#include "base/RefDictionary.h"
#include "services/NotificationCenter.h"
#include "support/StoreFixture.h"

using namespace engine;

namespace store_test {
namespace {

// Board and panel hang on the same host node; the host's counters (panelTouches, panelDismissals)
// record what the panel reports back, so the tests can tell a touch that was passed on from one
// that was swallowed.
class MagicStarTest : public StoreFixture {
 protected:
  // The board's corner in the host. BoardTouchesMapToCellsByTruncation builds its touch points
  // from the same two values, so moving the board moves those touches with it.
  static constexpr float kBoardX = 20, kBoardY = 100;

  // A board of rows in the host at (20, 100), drawn in place.
  StarLayer* placeBoard(const std::vector<std::string>& rows) {
    // The last string is row 0, the bottom one: {"2", "44", "34"} puts 3 at (0,0), 4 at (1,0) and
    // 2 at (0,2).
    StarLayer* board = StarLayer::create(boardFromRows(rows));
    board->setPosition(Point(kBoardX, kBoardY));
    host->addChild(board);
    // Set again on each call, because the table test empties the host between cases and the
    // earlier board is no longer its child.
    host->board = board;
    // showStars() returns the time to wait; running the clock 0.1 past it leaves the stars settled
    // before any touch.
    advance(board->showStars() + 0.1f);
    return board;
  }
  static float cell(StarLayer* board) { return board->getGameData()->getCellSize(); }
  // An empty cell has no star data and reads as kStarValueNone, so a case can expect emptiness
  // like any other kind.
  static StarValue kindAt(StarLayer* board, int x, int y) {
    StarData* data = board->getGameData()->starDataWithPos(x, y);
    return data ? data->getStarValue() : kStarValueNone;
  }
  static bool framed(MenuItem* item) { return item && item->getChildByTag(MagicStarLayer::kTagSelectedFrame); }
  // A missing label gives "(none)", which fails the comparison with readable text in place of a
  // null dereference.
  static std::string fishShown(MagicStarLayer* panel) {
    MagicFishLabel* label = panel->getMagicFishLabel();
    return label && label->getNumber() ? label->getNumber()->getString() : "(none)";
  }
};

TEST_F(MagicStarTest, BuildsTheGooglePlayPanel) {
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  for (int i = 1; i <= 5; ++i) {
    MenuItem* item = panelItem(panel, i);
    ASSERT_NE(nullptr, item) << i;
    EXPECT_NEAR(46, item->getContentSize().width * item->getScale(), 0.01f) << i;
    // Centres are 70 apart starting at 50: item 1 at 50, item 5 at 330.
    EXPECT_FLOAT_EQ(70.0f * i - 20, item->getPositionX()) << i;
  }
  EXPECT_NE(nullptr, panelItem(panel, MagicStarLayer::kTagShop));
  EXPECT_EQ(nullptr, panelItem(panel, MagicStarLayer::kTagFreeFish));
  EXPECT_EQ(MagicStarLayer::kZOrder, panel->getZOrder());
  const float h = Director::shared().getWinSize().height;
  EXPECT_FLOAT_EQ(h - panel->getContentSize().height, panel->getPositionY());
  // getIsShowing() is about the slide in, not visibility: false here with the panel at rest, true
  // halfway down in CloseWhileSlidingInGoesBackUpFromWhereItIs.
  EXPECT_FALSE(panel->getIsShowing());
  EXPECT_EQ("10", fishShown(panel));
}

// The state of the one shared generator, read without consuming a number.
std::vector<unsigned short> generatorState() {
  // seed48 is the only way to read the state: it installs a new seed and returns a pointer to the
  // old one. That pointer refers to a buffer the next seed48 call overwrites, so the three words
  // are copied before the state is put back.
  unsigned short probe[3] = {1, 2, 3};
  const unsigned short* previous = seed48(probe);
  unsigned short state[3] = {previous[0], previous[1], previous[2]};
  seed48(state);
  return {state[0], state[1], state[2]};
}

TEST_F(MagicStarTest, ThePanelDrawsNothingFromTheSharedGenerator) {
  const std::vector<unsigned short> before = generatorState();
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  // Picking, unpicking, picking another colour and sliding out are all covered, since an effect in
  // any of them could draw a random number.
  tapNode(panelItem(panel, 4));
  advance(0.3f);
  tapNode(panelItem(panel, 4));
  tapNode(panelItem(panel, 1));
  panel->dismiss();
  advance(0.5f);
  EXPECT_EQ(before, generatorState()) << "board generation after the panel must see the same numbers";
}

TEST_F(MagicStarTest, PickingTheSameColourTwiceClearsTheSelection) {
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  tapNode(panelItem(panel, 3));
  EXPECT_EQ(panelItem(panel, 3), panel->getSelectedItem());
  EXPECT_TRUE(framed(panelItem(panel, 3)));
  EXPECT_EQ(1, effectCount("EffectSelectStar"));
  tapNode(panelItem(panel, 2));
  EXPECT_EQ(panelItem(panel, 2), panel->getSelectedItem());
  EXPECT_FALSE(framed(panelItem(panel, 3)));
  EXPECT_TRUE(framed(panelItem(panel, 2)));
  advance(0.3f);
  tapNode(panelItem(panel, 2));
  EXPECT_EQ(nullptr, panel->getSelectedItem());
  EXPECT_FALSE(framed(panelItem(panel, 2)));
  // Three taps but two sounds: clearing a selection is silent.
  EXPECT_EQ(2, effectCount("EffectSelectStar"));
  // The hops came back to where they started.
  advance(0.3f);
  EXPECT_FLOAT_EQ(55, panelItem(panel, 2)->getPositionY());
  EXPECT_FLOAT_EQ(55, panelItem(panel, 3)->getPositionY());
}

TEST_F(MagicStarTest, NoFishNoPick) {
  user()->setMagicStarNumber(0);
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  tapNode(panelItem(panel, 1));
  EXPECT_EQ(nullptr, panel->getSelectedItem());
  EXPECT_EQ(0, effectCount("EffectSelectStar"));
}

TEST_F(MagicStarTest, ExactlyOneFishBuysOneCat) {
  StarLayer* board = placeBoard({"12", "34"});
  // One fish is the boundary: the price must be payable when it takes the count to exactly 0.
  user()->setMagicStarNumber(1);
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  tapNode(panelItem(panel, 5));
  tap(board->convertToWorldSpace(board->positionWithPos(0, 0)));
  EXPECT_EQ(0, user()->getMagicStarNumber());
  EXPECT_EQ(kStarValue5, kindAt(board, 0, 0));
  EXPECT_TRUE(panel->getIsDismissing());
  advance(0.4f);
  EXPECT_EQ(1, host->panelDismissals);
  EXPECT_EQ(nullptr, host->panel);

  // Reopening with 0 fish shows that the panel still opens but refuses a pick.
  MagicStarLayer* again = openPanel();
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("0", fishShown(again));
  tapNode(panelItem(again, 2));
  EXPECT_EQ(nullptr, again->getSelectedItem());
}

TEST_F(MagicStarTest, BoardTouchesMapToCellsByTruncation) {
  struct Case {
    const char* name;
    float dx, dy;  // from the board's corner, in cells
    bool charged;
    int x, y;
    StarValue before;
  };
  // Truncation goes toward zero, so -0.2 cells lands in column or row 0 and is charged, while -1.5
  // becomes -1 and misses the board. Flooring would turn -0.2 into -1 and fail the second and
  // third cases. Painting a cat with its own kind still costs a fish.
  const Case cases[] = {
      {"on a cat", 1.5f, 1.5f, true, 1, 1, kStarValue4},
      {"left of column 0", -0.2f, 0.5f, true, 0, 0, kStarValue3},
      {"below row 0", 1.5f, -0.2f, true, 1, 0, kStarValue4},
      {"its own kind", 0.5f, 2.5f, true, 0, 2, kStarValue2},
      {"more than a cell left", -1.5f, 0.5f, false, 0, 0, kStarValue3},
      {"an empty cell", 5.5f, 5.5f, false, 5, 5, kStarValueNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one host, so the previous board and the touch count must go before the next
    // case.
    host->removeAllChildren();
    host->panelTouches = 0;
    StarLayer* board = placeBoard({"2", "44", "34"});
    ASSERT_EQ(c.before, kindAt(board, c.x, c.y));
    user()->setMagicStarNumber(3);
    MagicStarLayer* panel = openPanel();
    ASSERT_NE(nullptr, panel);
    tapNode(panelItem(panel, 2));
    tap(Point(kBoardX + c.dx * cell(board), kBoardY + c.dy * cell(board)));
    // The host hears of the touch once and the panel closes even when nothing is charged; only the
    // fish count and the cell differ.
    EXPECT_EQ(1, host->panelTouches);
    EXPECT_EQ(c.charged ? 2 : 3, user()->getMagicStarNumber());
    EXPECT_EQ(c.charged ? kStarValue2 : c.before, kindAt(board, c.x, c.y));
    EXPECT_TRUE(panel->getIsDismissing());
    // The slide out ends by removing the panel from the host, which may hold the last reference;
    // the extra one keeps getParent() valid afterwards.
    panel->retain();
    advance(0.4f);
    EXPECT_EQ(nullptr, panel->getParent());
    panel->release();
  }
}

TEST_F(MagicStarTest, TouchesOutsideWithoutAColourCloseAndInsideKeepTheSelection) {
  placeBoard({"11"});
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  tapNode(panelItem(panel, 4));
  // Inside the panel but on no button.
  tap(panel->convertToWorldSpace(Point(240, 120)));
  EXPECT_EQ(panelItem(panel, 4), panel->getSelectedItem());
  EXPECT_EQ(0, host->panelTouches);
  EXPECT_FALSE(panel->getIsDismissing());
  // A second tap on colour 4 clears the selection, which sets up the outside touch without a
  // colour.
  tapNode(panelItem(panel, 4));
  // The board below sees nothing: the panel closes and the selection on the board stays empty.
  tap(host->board->convertToWorldSpace(host->board->positionWithPos(0, 0)));
  EXPECT_EQ(0, host->panelTouches);
  EXPECT_TRUE(panel->getIsDismissing());
  EXPECT_EQ(0u, host->board->getSelectedStars()->count());
  EXPECT_EQ(10, user()->getMagicStarNumber());
}

TEST_F(MagicStarTest, CloseWhileSlidingInGoesBackUpFromWhereItIs) {
  MagicStarLayer* panel = showPanel();
  ASSERT_NE(nullptr, panel);
  const float h = Director::shared().getWinSize().height;
  EXPECT_FLOAT_EQ(h, panel->getPositionY());
  advance(0.15f);
  EXPECT_TRUE(panel->getIsShowing());
  const float reached = panel->getPositionY();
  ASSERT_LT(reached, h);
  ASSERT_GT(reached, h - panel->getContentSize().height);
  panel->retain();
  panel->closeAction(nullptr);
  // The second close must change nothing: panelDismissals is expected to be 1 below.
  panel->closeAction(nullptr);
  // Starts at the height reached, so a single frame of further descent would lower it and fail the
  // check.
  float lowest = reached;
  for (int i = 0; i < 17; ++i) {
    frames(1);
    lowest = std::min(lowest, panel->getPositionY());
  }
  EXPECT_FLOAT_EQ(reached, lowest);
  frames(2);
  EXPECT_EQ(nullptr, panel->getParent());
  EXPECT_FLOAT_EQ(h, panel->getPositionY());
  EXPECT_EQ(1, host->panelDismissals);
  panel->release();
}

TEST_F(MagicStarTest, ABannerMoveWhileSlidingOutDoesNotStrandThePanel) {
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  panel->retain();
  panel->dismiss();
  advance(0.1f);
  // What the game scene does when a banner arrives: stop the panel and show it again lower down.
  panel->stopAllActions();
  // The panel is already dismissing, so this call must finish the removal, not bring it back at y
  // 500; the host still counts one dismissal.
  panel->showInNode(host, Point(0, 500));
  advance(0.4f);
  EXPECT_EQ(nullptr, panel->getParent());
  EXPECT_EQ(1, host->panelDismissals);
  panel->release();
}

TEST_F(MagicStarTest, FishCountFollowsPurchasesAndTheShopOpensTheStore) {
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  IAPCallback::didPurchaseProduct("com.zorvikstudio.fizzlet.magicfish35");
  // The 10 fish from the start plus the 35 bought.
  EXPECT_EQ("45", fishShown(panel));
  user()->setMagicStarNumber(7);
  NotificationCenter::shared().postNotification(kNotificationDidGetMagicFish);
  EXPECT_EQ("7", fishShown(panel));

  tapNode(panelItem(panel, MagicStarLayer::kTagShop));
  EXPECT_EQ(1, effectCount("EffectButton"));
  auto* store = dynamic_cast<StoreAlertLayer*>(host->getChildByTag(StoreAlertLayer::kTag));
  ASSERT_NE(nullptr, store);
  EXPECT_EQ(host, panel->getParent());
  // The prompt is above the panel: a colour under it cannot be picked.
  advance(0.6f);
  tapNode(panelItem(panel, 1));
  EXPECT_EQ(nullptr, panel->getSelectedItem());
  // Back closes the store prompt alone; the panel beneath stays in the host.
  backKey();
  advance(0.4f);
  EXPECT_EQ(nullptr, host->getChildByTag(StoreAlertLayer::kTag));
  EXPECT_EQ(host, panel->getParent());
}

}  // namespace
}  // namespace store_test
