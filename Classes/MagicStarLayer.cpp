// Building, sliding, colour picking, the touch rule and the fish buttons of the magic-star panel.
#include "MagicStarLayer.h"

#include <string>

#include "DataSource.h"
#include "FeatureAlertLayer.h"
#include "GameData.h"
#include "GameSound.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "MagicFishLabel.h"
#include "MagicStarLayerDelegate.h"
#include "NotificationNames.h"
#include "ResolutionHelper.h"
#include "ScreenLayout.h"
#include "StarLayer.h"
#include "StoreAlertLayer.h"
#include "ZVAdKitHelper.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Sprite.h"
#include "services/NotificationCenter.h"

using namespace engine;

namespace {

// Lets the player pick a kind of cat on a sliding panel and trade one fish for a changed cell on
// the board. showInNode() slides the panel in and dismiss() slides it out, with isShowing_ and
// isDismissing_ marking the two slides; touches act on the game between them. A tapped cat becomes
// selectedItem_, and touchBegan() hands the next touch outside the panel to the delegate with that
// cat's tag as the value. replaceStarWithTouch() then does the trade for the scene, independent of
// a panel instance. The fish count is refreshed on entering and by two notifications.
const Color3B kPressedTint(128, 128, 128);

// Both states use the same frame; the pressed one is darkened to about half by the tint, so no
// second picture is needed.
MenuItemSprite* tintedButton(const std::string& frame, MenuItem::Callback callback) {
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setColor(kPressedTint);
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed, std::move(callback));
}

GameUser* user() {
  return DataSource::sharedDataSource()->getGameUser();
}

// The picker as two tables around the cats' buttons, which the menu holds first: the panel and the
// menu, then the fish button, the close button, the magic-fish sign above the panel's top and the
// two lines of help.
enum PickSlot {
  kPickRoot,
  kPickPanel,
  kPickButtons,
  kPickShop,
  kPickFreeFish,
  kPickClose,
  kPickSign,
  kPickMagicFish,
  kPickFirstLine,
  kPickSecondLine,
  kPickSlots
};
const ProfileValue kSmallOnType0 = {0.625f, 1.0f, 1.0f};
// The first cat's button, the step to the next and the width each is scaled to.
const LayoutElement kFirstCat = LayoutElement::node().at({50, 31, 80}, {55, 38, 84});
const ProfileValue kCatStep = {70, 41, 90};
const ProfileValue kCatWidth = {46, 32, 70};
// Built before the cats, because init() takes the panel's size from it and arranges the cats
// within that size.
const LayoutRow kPickPanelRows[] = {
    LayoutRow::inScreen(kPickPanel, kPickRoot, LayoutElement::frame("Game/MagicBrushBG.png").anchored(0, 0)),
    LayoutRow::inScreen(kPickButtons, kPickRoot, LayoutElement::node()),
};
// The shop and free-fish rows share one place: init() fills one of the two slots, chosen by
// channel.
const LayoutRow kPickRows[] = {
    LayoutRow::inScreen(kPickShop, kPickButtons,
                        LayoutElement::node().at({415, 264, 610}, {70, 45, 105}).scaled({0.8f, 0.8f, 1.0f})),
    LayoutRow::inScreen(kPickFreeFish, kPickButtons,
                        LayoutElement::node().at({415, 264, 610}, {70, 45, 105}).scaled({0.8f, 0.8f, 0.85f})),
    LayoutRow::inScreen(kPickClose, kPickButtons,
                        LayoutElement::node().at({455, 294, 680}, {30, 20, 40}).scaled(kSmallOnType0)),
    // Above the panel's top by a margin.
    LayoutRow::inScreen(kPickSign, kPickRoot,
                        LayoutElement::file("Game/MagicStarBG.png")
                            .anchored(0.5f, 1)
                            .at({400, 260, 600}, 0)
                            .scaled(kSmallOnType0)
                            .fromReference({0, 0}, {0, 1}, 0, {30, 22, 50}))
        .from(kPickPanel),
    LayoutRow::inScreen(kPickMagicFish, kPickSign, MagicFishLabel::kOnSign),
    LayoutRow::inScreen(kPickFirstLine, kPickRoot,
                        LayoutElement::node().anchored(0, 0.5f).at({18, 15, 25}, {114, 74, 170})),
    LayoutRow::inScreen(kPickSecondLine, kPickRoot,
                        LayoutElement::node().anchored(0, 0.5f).at({18, 15, 25}, {98, 64, 144})),
};

}  // namespace

MagicStarLayer* MagicStarLayer::create() {
  return createAutoreleased<MagicStarLayer>();
}

// The observers capture a bare this, so none may stay registered once the panel is gone.
MagicStarLayer::~MagicStarLayer() {
  NotificationCenter::shared().removeAllObservers(this);
}

bool MagicStarLayer::init() {
  if (!Layer::init()) return false;
  const bool zh = Application::isChinese();

  menu_ = Menu::create();
  if (!menu_) return false;
  // touchBegan() claims every touch it is given, so the buttons must be asked before the panel:
  // -257 against the panel's -256.
  menu_->setHandlerPriority(kMenuTouchPriority);
  Node* slots[kPickSlots] = {};
  slots[kPickRoot] = this;
  slots[kPickButtons] = menu_;
  ScreenLayout::build(kPickPanelRows, slots, Size());
  // The panel picture defines the layer's size, which the cats' placing below and the inside test
  // in touchBegan() both use.
  setContentSize(slots[kPickPanel]->getContentSize());

  // The cats stand in a row by their number, each scaled to one width.
  for (int i = 1; i <= 5; ++i) {
    StarData cat(static_cast<StarValue>(i), 0, 0);
    const std::string frame = cat.getStarFileName()->getString();
    MenuItemSprite* item =
        MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                               [this](RefObject* sender) { magicStarSelected(sender); });
    const float width = item->getContentSize().width;
    // Guards the division for an empty frame. A 92 wide cat with a target of 46 gets scale 0.5.
    if (width > 0) item->setScale(kCatWidth.current() / width);
    // The tag doubles as the StarValue that touchBegan() passes on, so it has to stay the cat's
    // number.
    item->setTag(i);
    // With the first values of the tables, the third cat stands at x = 50 + 2 * 70 = 190.
    ScreenLayout::arrange(item, kFirstCat.stepped(static_cast<float>(i - 1), kCatStep, 0), menu_, getContentSize());
  }

  const int channel = getChannel();
  // Channels 0 and 4 sell fish; the others get the free-fish button, which is visible in Chinese
  // only.
  if (channel == 0 || channel == 4) {
    MenuItemSprite* shop = tintedButton(zh ? "Game/Shop_ZhHans.png" : "Game/Shop.png",
                                        [this](RefObject* sender) { fishStoreAction(sender); });
    shop->setTag(kTagShop);
    slots[kPickShop] = shop;
  } else {
    MenuItemSprite* free = tintedButton("Game/FreeFish.png", [this](RefObject* sender) { freeFishAction(sender); });
    free->setVisible(zh);
    free->setTag(kTagFreeFish);
    slots[kPickFreeFish] = free;
  }
  MenuItemSprite* close = tintedButton("Game/Close.png", [this](RefObject* sender) { closeAction(sender); });
  close->setTag(kTagClose);
  slots[kPickClose] = close;
  magicFishLabel_ = MagicFishLabel::create();
  slots[kPickMagicFish] = magicFishLabel_;

  const std::string font = zh ? "Arial" : "Helvetica-BoldOblique";
  const float size = ResolutionHelper::valueFor(16, 10, 22);
  slots[kPickFirstLine] = Label::create(zh ? "您可以从这里选择一个猫猫" : "Pick up a Cat here to help you", font, size);
  slots[kPickSecondLine] =
      Label::create(zh ? "来替代游戏区域域中的猫猫。" : "replace any Cat in the game area.", font, size);
  ScreenLayout::build(kPickRows, slots, Size());

  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

// Observing lasts from here to onExit(). The count is read again at the end because it may have
// changed while the panel was off the scene and heard nothing.
void MagicStarLayer::onEnter() {
  Layer::onEnter();
  NotificationCenter& centre = NotificationCenter::shared();
  centre.addObserver(
      this, [this](RefObject* object) { didGetMagicFish(object); }, kNotificationDidGetMagicFish);
  centre.addObserver(
      this, [this](RefObject* object) { didGetMagicFish(object); }, kNotificationIAPPurchaseSuccess);
  updateMagicNumber();
}

void MagicStarLayer::onExit() {
  NotificationCenter::shared().removeAllObservers(this);
  Layer::onExit();
}

void MagicStarLayer::registerWithTouchDispatcher() {
  Director::shared().getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// Returning true keeps touches from what lies below the panel, also during a slide, when they do
// nothing. Once settled, a touch outside closes the panel if no cat is picked; otherwise it goes
// to the delegate in world coordinates. The pick stays, so further touches can be handed on too.
bool MagicStarLayer::touchBegan(Touch* touch) {
  if (!touch) return true;
  const Point location = touch->getLocation();
  const Point local = convertToNodeSpace(location);
  const Size& size = getContentSize();
  const bool inside = Rect(0, 0, size.width, size.height).containsPoint(local);
  const bool settled = !isShowing_ && !isDismissing_;
  if (!selectedItem_ && settled && !inside) {
    dismiss();
  } else if (selectedItem_ && settled && !inside && delegate_) {
    delegate_->magicStarLayerTouch(location, static_cast<StarValue>(selectedItem_->getTag()));
  }
  return true;
}

void MagicStarLayer::clearSelection() {
  if (!selectedItem_) return;
  selectedItem_->removeChildByTag(kTagSelectedFrame, true);
  selectedItem_ = nullptr;
}

// A second tap on the picked cat drops the pick. Without fish the tap is ignored before that test,
// so it neither picks nor drops.
void MagicStarLayer::magicStarSelected(RefObject* sender) {
  auto* item = dynamic_cast<MenuItem*>(sender);
  if (!item || user()->getMagicStarNumber() <= 0) return;
  if (item == selectedItem_) {
    clearSelection();
    return;
  }
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectSelectStar);
  clearSelection();
  selectedItem_ = item;

  Sprite* frame = Sprite::createWithSpriteFrameName("Game/SelectedFrame.png");
  frame->setAnchorPoint(Point(0.5f, 0.5f));
  frame->setPosition(Point(item->getContentSize().width / 2, item->getContentSize().height / 2));
  frame->setColor(Color3B(94, 219, 207));
  const float frameWidth = frame->getContentSize().width;
  // The frame is the cat's child and inherits its scale, so that scale is divided out. For a
  // target of 50, a 100 wide frame on a cat scaled 0.5 gets 50 / 100 / 0.5 = 1 and shows 50 wide.
  if (frameWidth > 0 && item->getScale() != 0)
    frame->setScale(ResolutionHelper::valueFor(50, 34, 74) / frameWidth / item->getScale());
  item->addChild(frame, -1, kTagSelectedFrame);

  item->runAction(Sequence::create(EaseSineInOut::create(MoveBy::create(0.1f, Point(0, 3))),
                                   EaseSineInOut::create(MoveBy::create(0.1f, Point(0, -3)))));
}

void MagicStarLayer::closeAction(RefObject*) {
  dismiss();
}

void MagicStarLayer::fishStoreAction(RefObject*) {
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectButton);
  // The prompt goes into the scene that listens to this panel, above the panel itself.
  auto* host = dynamic_cast<Node*>(delegate_);
  // The cast gives null for a missing delegate and for one that is not a node; then no store
  // opens.
  if (!host) return;
  if (StoreAlertLayer* store = StoreAlertLayer::create()) store->showInNode(host);
}

// Channels 1 and 6 try a feature alert first. If none is shown, 6 opens more games and 1 falls
// through to the fish wall, where the other channels go directly.
void MagicStarLayer::freeFishAction(RefObject*) {
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectButton);
  const int channel = getChannel();
  if (channel == 1 || channel == 6) {
    if (getParent()) {
      auto* alert = FeatureAlertLayer::create();
      if (alert && zorviks::ZVAdKitHelper::sharedAdKitHelper()->showFeatureAlert(alert, getParent(), true)) return;
    }
    if (channel == 6) {
      ZVJniOpenMoreGames();
      return;
    }
  }
  showFreeMagicFishWall();
}

void MagicStarLayer::showInNode(Node* node, const Point& position) {
  // A panel on its way out (the scene may have stopped its slide to move it for a banner) keeps
  // going out: left where it is it would swallow every touch for good.
  if (isDismissing_) {
    slideOut();
    return;
  }
  isShowing_ = true;
  setAnchorPoint(Point(0, 0));
  setPosition(Point(0, Director::shared().getWinSize().height));
  if (!getParent()) {
    // No slide starts here, so didShow() would not run to lower the flag; it is lowered by hand.
    if (!node) {
      isShowing_ = false;
      return;
    }
    node->addChild(this, kZOrder);
  }
  runAction(Sequence::create(EaseSineOut::create(MoveTo::create(kSlideTime, position)),
                             CallFunc::create([this] { didShow(); })));
}

void MagicStarLayer::didShow() {
  isShowing_ = false;
}

// isDismissing_ is not lowered again, so a panel can be dismissed once and is then finished.
// isShowing_ is cleared here because slideOut() stops the action that would have called didShow().
void MagicStarLayer::dismiss() {
  if (isDismissing_) return;
  isDismissing_ = true;
  // Close while sliding in: the slide-in stops and the panel goes back up from where it is.
  isShowing_ = false;
  slideOut();
}

// Stopping the earlier actions first also drops an earlier slide-out's callback, so a restart from
// showInNode() does not lead to two didDismiss() calls.
void MagicStarLayer::slideOut() {
  stopAllActions();
  const Point top(0, Director::shared().getWinSize().height);
  runAction(Sequence::create(EaseSineIn::create(MoveTo::create(kSlideTime, top)),
                             CallFunc::create([this] { didDismiss(); })));
}

// Runs inside the panel's own action. Retaining before the removal and autoreleasing after it
// keeps the object alive until this call and the action have returned.
void MagicStarLayer::didDismiss() {
  if (delegate_) delegate_->magicStarLayerDidDismiss();
  retain();
  removeFromParentAndCleanup(true);
  autorelease();
}

void MagicStarLayer::updateMagicNumber() {
  if (magicFishLabel_) magicFishLabel_->reloadData();
}

void MagicStarLayer::didGetMagicFish(RefObject*) {
  updateMagicNumber();
}

// The checks come before the charge, so a refused touch costs nothing. With cells of 32, a local
// point (70, 33) means column 2, row 1.
bool MagicStarLayer::replaceStarWithTouch(StarLayer* starLayer, const Point& location, StarValue value) {
  if (!starLayer || !starLayer->getGameData() || value < kStarValue1 || value > kStarValue5) return false;
  GameData* game = starLayer->getGameData();
  const Point p = starLayer->convertToNodeSpace(location);
  const float cell = game->getCellSize();
  if (cell <= 0) return false;
  // Truncation towards zero: up to one cell left of column 0 (or below row 0) still counts as 0.
  // Points further out (or not numbers) are off the board before the conversion to int.
  const float span = cell * GameData::kBoardSize;
  // The test is written as a negation because comparisons with NaN are false, so NaN is refused as
  // well. Casting such a value to int would be undefined.
  if (!(p.x > -cell && p.x < span && p.y > -cell && p.y < span)) return false;
  const int x = static_cast<int>(p.x / cell);
  const int y = static_cast<int>(p.y / cell);
  if (!game->starDataWithPos(x, y)) return false;
  GameUser* player = user();
  if (player->getMagicStarNumber() <= 0) return false;
  player->setMagicStarNumber(player->getMagicStarNumber() - 1);
  starLayer->replaceStarAtPos(Point(static_cast<float>(x), static_cast<float>(y)), value);
  return true;
}
