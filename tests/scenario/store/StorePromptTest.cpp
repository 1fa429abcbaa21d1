// The store prompt in a plain scene without a host (channel 0): building, opening, closing, the
// back key, swallowed touches and the store sheet's life time.
#include <string>
#include <vector>

#include "IAPHelper.h"
#include "IAPProductCfg.h"
#include "LabelSpriteFrame.h"
#include "StoreMenuItem.h"
#include "base/RefArray.h"
#include "nodes/LayerColor.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Sprite.h"
#include "support/StoreFixture.h"

using namespace engine;

namespace store_test {
namespace {

const char* const kStoreSheet = "Game/Store.plist";

// Texts of the picture labels below a node, in child order, depth first.
void labelTexts(const Node* node, std::vector<std::string>* out) {
  for (const Node* child : node->getChildren()) {
    if (auto* label = dynamic_cast<const LabelSpriteFrame*>(child)) out->push_back(label->getString());
    labelTexts(child, out);
  }
}

// Counts touches that reach the scene below the prompt.
class TouchCounter : public Layer {
 public:
  static TouchCounter* create() { return createAutoreleased<TouchCounter>(); }
  bool init() override {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setTouchEnabled(true);
    return true;
  }
  bool touchBegan(Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

using StorePromptTest = StoreFixture;

TEST_F(StorePromptTest, GooglePlayPromptListsTheCatalogueWithoutAFreeButton) {
  StoreAlertLayer* store = openStore();
  ASSERT_NE(nullptr, store);
  EXPECT_EQ(store, host->getChildByTag(StoreAlertLayer::kTag));
  EXPECT_EQ(StoreAlertLayer::kZOrder, store->getZOrder());
  EXPECT_NE(nullptr, storeItem(store, StoreAlertLayer::kTagClose));
  EXPECT_EQ(nullptr, storeItem(store, StoreAlertLayer::kTagFree));

  RefArray* catalogue = IAPHelper::sharedIAPHelper()->getAllProductCfgs();
  ASSERT_EQ(static_cast<int>(catalogue->count()), buyButtonCount(store));
  for (int i = 0; i < buyButtonCount(store); ++i) {
    auto* buy = dynamic_cast<StoreMenuItem*>(storeItem(store, StoreAlertLayer::kTagFirstBuy + i));
    ASSERT_NE(nullptr, buy);
    EXPECT_EQ(catalogue->objectAtIndex(i), buy->getProductCfg());
    // One row per product, 77 points apart, top row first.
    EXPECT_FLOAT_EQ(387 - 77.0f * i, buy->getPositionY());
  }
  std::vector<std::string> texts;
  labelTexts(store->getBackground(), &texts);
  const std::vector<std::string> expected = {"x6",    "$0.99", "x35",    "$4.99", "x80",
                                             "$9.99", "x180",  "$19.99", "x600",  "$49.99"};
  EXPECT_EQ(expected, texts);
}

TEST_F(StorePromptTest, EmptyCatalogueShowsOnlyTitleAndClose) {
  StoreAlertLayer* store = openStore(RefArray::create());
  ASSERT_NE(nullptr, store);
  EXPECT_EQ(0, buyButtonCount(store));
  EXPECT_EQ(1u, store->getMenu()->getChildrenCount());
  // Title and menu.
  EXPECT_EQ(2u, store->getBackground()->getChildrenCount());
}

TEST_F(StorePromptTest, OpensWithASpringAndIgnoresDismissWhileOpening) {
  StoreAlertLayer* store = StoreAlertLayer::create();
  ASSERT_NE(nullptr, store);
  store->showInNode(host);
  store->showInNode(host);
  EXPECT_TRUE(store->getIsShow());
  advance(0.2f);
  EXPECT_NEAR(1.1f, store->getBackground()->getScale(), 0.02f);
  store->dismiss();
  backKey();
  EXPECT_EQ(1, host->backKeysUsedByStore);
  advance(0.2f);
  EXPECT_NEAR(1.0f, store->getBackground()->getScale(), 0.02f);
  advance(1.0f);
  EXPECT_FALSE(store->getIsShow());
  EXPECT_FALSE(store->getIsDismiss());
  EXPECT_EQ(store, host->getChildByTag(StoreAlertLayer::kTag));
  EXPECT_EQ(128, store->getShadow()->getOpacity());
}

TEST_F(StorePromptTest, CloseTwiceOrCloseWithBackKeyClosesOnce) {
  struct Case {
    const char* name;
    bool secondIsBackKey;
  };
  for (const Case& c : {Case{"close twice", false}, Case{"close and back key", true}}) {
    StoreAlertLayer* store = openStore();
    ASSERT_NE(nullptr, store) << c.name;
    store->retain();
    EXPECT_TRUE(SpriteFrameCache::shared().isSheetLoaded(kStoreSheet)) << c.name;
    const int backBefore = host->backKeysUsedByStore;
    // Down and up of the close button: the action runs on the up, one frame after the down.
    tapNode(storeItem(store, StoreAlertLayer::kTagClose));
    EXPECT_TRUE(store->getIsDismiss()) << c.name;
    if (c.secondIsBackKey) {
      backKey();
      EXPECT_EQ(backBefore + 1, host->backKeysUsedByStore) << c.name;
    } else {
      tapNode(storeItem(store, StoreAlertLayer::kTagClose));
    }
    // Removed 0.3 s (18 frames, one of slack) after the first close, not pushed back by the second.
    frames(19 - (c.secondIsBackKey ? 1 : 2));
    EXPECT_EQ(nullptr, store->getParent()) << c.name;
    EXPECT_FALSE(SpriteFrameCache::shared().isSheetLoaded(kStoreSheet)) << c.name;
    store->release();
    // With the prompt gone the back key is the scene's again.
    backKey();
    EXPECT_EQ(backBefore + (c.secondIsBackKey ? 1 : 0), host->backKeysUsedByStore) << c.name;
  }
}

TEST_F(StorePromptTest, ClosingShrinksAndFadesThePanel) {
  StoreAlertLayer* store = openStore();
  ASSERT_NE(nullptr, store);
  store->retain();
  store->dismiss();
  advance(0.2f);
  EXPECT_NEAR(1.1f, store->getBackground()->getScale(), 0.02f);
  EXPECT_EQ(store, host->getChildByTag(StoreAlertLayer::kTag));
  advance(0.1f);
  EXPECT_NEAR(0.8f, store->getBackground()->getScale(), 0.02f);
  EXPECT_LE(store->getBackground()->getOpacity(), 10);
  EXPECT_LE(store->getShadow()->getOpacity(), 10);
  frames(2);
  EXPECT_EQ(nullptr, store->getParent());
  store->release();
}

TEST_F(StorePromptTest, TouchesOutsideThePanelAreSwallowed) {
  TouchCounter* below = TouchCounter::create();
  host->addChild(below);
  int pressed = 0;
  auto* button = MenuItemSprite::create(Sprite::createWithSpriteFrameName("Game/Cat1.png"), nullptr,
                                        [&](RefObject*) { ++pressed; });
  button->setPosition(Point(30, 30));
  Menu* menu = Menu::create(button, nullptr);
  menu->setPosition(Point(0, 0));
  host->addChild(menu);
  StoreAlertLayer* store = openStore();
  ASSERT_NE(nullptr, store);
  tap(Point(30, 30));
  tap(Point(240, 10));
  EXPECT_EQ(0, below->touches);
  EXPECT_EQ(0, pressed);
  EXPECT_EQ(store, host->getChildByTag(StoreAlertLayer::kTag));
  EXPECT_FALSE(store->getIsDismiss());
  // The same touch reaches the scene once the prompt is gone.
  store->dismiss();
  advance(0.4f);
  tap(Point(30, 30));
  EXPECT_EQ(1, pressed);
}

TEST_F(StorePromptTest, BuyWithoutAHostLeavesThePromptUsable) {
  StoreAlertLayer* store = openStore();
  ASSERT_NE(nullptr, store);
  tapNode(storeItem(store, StoreAlertLayer::kTagFirstBuy + 1));
  EXPECT_FALSE(store->getIsDismiss());
  EXPECT_EQ(10, user()->getMagicStarNumber());
  // No sound for buy or close.
  tapNode(storeItem(store, StoreAlertLayer::kTagClose));
  EXPECT_EQ(0, effectCount("EffectButton"));
  EXPECT_TRUE(store->getIsDismiss());
}

}  // namespace
}  // namespace store_test
