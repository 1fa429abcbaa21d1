// Building, opening, closing and the buttons of the store prompt.
#include "StoreAlertLayer.h"

#include <string>

#include "GameSound.h"
#include "HostBridge.h"
#include "IAPHelper.h"
#include "IAPProductCfg.h"
#include "LabelSpriteFrame.h"
#include "ResolutionHelper.h"
#include "ScreenLayout.h"
#include "StoreMenuItem.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/ParticleSystemQuad.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

using namespace engine;

namespace {

// Builds a modal store panel from a product list and runs its opening, closing and button presses.
// initWithProducts loads the sheet, makes the shadow, panel and menu, lets the table place the
// fixed parts, then adds a row for each product. The menu's items call back into closeAction,
// storeAction and freeAction. isShow_ and isDismiss_ keep the two animations apart: showInNode and
// dismiss do nothing while either is set, and a delayed call clears each one.
const char* const kSheet = "Game/Store.plist";
const char* const kTexture = "Game/Store.pvr.ccz";
const Color3B kPressedTint(200, 200, 200);

// The prompt's panel as a table (places measured in the panel): the title at its top, then the close
// and free buttons. The panel and the menu are made in code, since the opacity they hand down must be
// on before their children arrive; the product rows follow the product list.
enum StoreSlot { kStorePanel, kStoreTitle, kStoreButtons, kStoreClose, kStoreFree, kStoreSlots };
// A product's row, the first at these places and each next one a step lower: the fish with its reward
// on it, the price across the panel's middle and the buy button.
const ProfileValue kProductStep = {-77, -77, -115};
// For the third product the step counts twice: with the first values y is 390 - 2 * 77 = 236, with
// the last 589 - 2 * 115 = 359.
const LayoutElement kProductFish = LayoutElement::node().anchored(0, 0.5f).at({42, 42, 53}, {390, 390, 589});
// Measured in the fish, not the panel, so it needs no step of its own: it moves down with its
// fish.
const LayoutElement kProductReward = LayoutElement::node().anchored(0, 0.5f).at({50, 50, 80}, {12, 12, 16});
// Shares its heights and step with the buy button below, which keeps the two level in every row;
// change them together.
const LayoutElement kProductPrice = LayoutElement::node().inWindow(0.5f, 0).at(0, {387, 387, 582});
const LayoutElement kProductBuy = LayoutElement::node().at({357, 357, 534}, {387, 387, 582});
const LayoutRow kStoreRows[] = {
    LayoutRow::inScreen(
        kStoreTitle, kStorePanel,
        LayoutElement::frame("Store/TitleEn.png", "Store/TitleZh.png").inWindow(0.5f, 1).at(0, {-10, -10, -20})),
    LayoutRow::inScreen(kStoreButtons, kStorePanel, LayoutElement::node()),
    LayoutRow::inScreen(kStoreClose, kStoreButtons, LayoutElement::node().at({410, 410, 617}, {455, 455, 692})),
    LayoutRow::inScreen(kStoreFree, kStoreButtons, LayoutElement::node().at({52, 52, 76}, {480, 480, 706})),
};

Sprite* frameSprite(const std::string& name) {
  return Sprite::createWithSpriteFrameName(name);
}

// Normal picture and the same one tinted for the pressed state.
std::pair<Sprite*, Sprite*> pictures(const std::string& name) {
  // The pressed state needs a sprite of its own, since a tint on a shared one would colour the
  // normal state too.
  Sprite* pressed = frameSprite(name);
  pressed->setColor(kPressedTint);
  return {frameSprite(name), pressed};
}

}  // namespace

StoreAlertLayer* StoreAlertLayer::create() {
  return createWithProducts(IAPHelper::sharedIAPHelper()->getAllProductCfgs());
}

StoreAlertLayer* StoreAlertLayer::createWithProducts(RefArray* products) {
  return createInitialised<StoreAlertLayer>(&StoreAlertLayer::initWithProducts, products);
}

StoreAlertLayer::~StoreAlertLayer() = default;

void StoreAlertLayer::loadResources() {
  SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
}

// The texture is cached under its own key, so removing the frames alone would leave it in memory.
void StoreAlertLayer::unloadResources() {
  SpriteFrameCache::shared().removeSpriteFramesFromFile(kSheet);
  TextureCache::shared().removeTextureForKey(kTexture);
}

bool StoreAlertLayer::initWithProducts(RefArray* products) {
  if (!Layer::init()) return false;
  // Must come before the first frameSprite call, which looks its picture up by frame name.
  loadResources();
  const Size win = Director::shared().getWinSize();
  const bool zh = Application::isChinese();

  shadow_ = LayerColor::create(Color4B(0, 0, 0, 128));
  if (!shadow_) return false;
  shadow_->setAnchorPoint(Point(0, 0));
  shadow_->setPosition(Point(0, 0));
  addChild(shadow_);

  background_ = frameSprite("Store/StoreAlertBG.png");
  background_->setAnchorPoint(Point(0.5f, 0.5f));
  background_->setPosition(Point(win.width / 2, win.height / 2));
  // Lets dismiss fade the panel, its rows and its buttons with a single action on the background.
  background_->setCascadeOpacityEnabled(true);
  addChild(background_);
  const Size bg = background_->getContentSize();

  menu_ = Menu::create();
  if (!menu_) return false;
  // One step ahead of the layer's own priority; behind it, the layer would claim the touches meant
  // for the buttons.
  menu_->setHandlerPriority(kMenuTouchPriority);
  menu_->setPosition(Point(0, 0));
  menu_->setCascadeOpacityEnabled(true);

  Node* slots[kStoreSlots] = {};
  // The title's slot stays empty because its row names the frames to make it from.
  slots[kStorePanel] = background_;
  slots[kStoreButtons] = menu_;
  auto close = pictures("Store/Close.png");
  MenuItemSprite* closeItem =
      MenuItemSprite::create(close.first, close.second, [this](RefObject* sender) { closeAction(sender); });
  closeItem->setTag(kTagClose);
  closeItem->setCascadeOpacityEnabled(true);
  slots[kStoreClose] = closeItem;
  MenuItemSprite* freeItem = nullptr;
  // On Google Play freeItem and its slot stay null, and the light and particles below are skipped.
  if (getChannel() != IAPHelper::kChannelGooglePlay) {
    auto free = pictures(zh ? "Store/FreeZh.png" : "Store/FreeEn.png");
    freeItem = MenuItemSprite::create(free.first, free.second, [this](RefObject* sender) { freeAction(sender); });
    freeItem->setTag(kTagFree);
    freeItem->setCascadeOpacityEnabled(true);
    slots[kStoreFree] = freeItem;
  }
  ScreenLayout::build(kStoreRows, slots, bg);

  if (freeItem) {
    const Point centre(freeItem->getContentSize().width / 2, freeItem->getContentSize().height / 2);
    Sprite* light = frameSprite("Store/FreeLight.png");
    light->setPosition(centre);
    // 30 degrees a second, so a full turn takes 12 seconds.
    light->runAction(RepeatForever::create(RotateBy::create(1.0f, 30)));
    freeItem->addChild(light, -1);
    ParticleSystemQuad* particles = ParticleSystemQuad::createWithFile("Game/FreeMagicFish.plist");
    // The particles are decoration: without them the button still works and building goes on.
    if (particles) {
      particles->setPosition(centre);
      freeItem->addChild(particles, -1);
    } else {
      logWarning("StoreAlertLayer: the free button's particles could not be loaded");
    }
  }

  const std::string buy = zh ? "Store/BuyZh.png" : "Store/BuyEn.png";
  // A null list counts as empty and gives a prompt without product rows.
  const size_t count = products ? products->count() : 0;
  for (size_t n = 0; n < count; ++n) {
    auto* cfg = dynamic_cast<IAPProductCfg*>(products->objectAtIndex(n));
    // A skipped entry still uses up its index, so its row stays blank and its tag unused: if only
    // entry 1 is skipped, the buttons carry tags 10 and 12.
    if (!cfg) continue;
    const float i = static_cast<float>(n);

    Sprite* fish = frameSprite("Store/Fish.png");
    fish->setCascadeOpacityEnabled(true);
    ScreenLayout::arrange(fish, kProductFish.stepped(i, 0, kProductStep), background_, bg);

    RefString* reward = RefString::createWithFormat("x%d", cfg->getReward());
    if (LabelSpriteFrame* number = LabelSpriteFrame::create(reward->getCString(), "Store/Number/", kTexture)) {
      number->setCharacterOffset(Point(-2, 0));
      ScreenLayout::arrange(number, kProductReward, fish, bg);
    }
    const char* priceText = cfg->getPrice() ? cfg->getPrice()->getCString() : "";
    if (LabelSpriteFrame* price = LabelSpriteFrame::create(priceText, "Store/PriceNumber/", kTexture)) {
      price->setCharacterOffset(Point(ResolutionHelper::valueFor(-5, -5, -9), 0));
      ScreenLayout::arrange(price, kProductPrice.stepped(i, 0, kProductStep), background_, bg);
    }

    auto buyPictures = pictures(buy);
    StoreMenuItem* item = StoreMenuItem::create(buyPictures.first, buyPictures.second,
                                                [this](RefObject* sender) { storeAction(sender); });
    if (!item) continue;
    // The button retains the product, so storeAction can read it from the sender when pressed.
    item->setProductCfg(cfg);
    item->setCascadeOpacityEnabled(true);
    item->setTag(kTagFirstBuy + static_cast<int>(n));
    // Goes into the menu so that it receives touches; the menu sits at the panel's origin, so
    // panel places hold there too.
    ScreenLayout::arrange(item, kProductBuy.stepped(i, 0, kProductStep), menu_, bg);
  }

  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

// Claims whatever the menu has not taken, which makes the prompt modal; a touch outside the panel
// does not close it.
bool StoreAlertLayer::touchBegan(Touch*) {
  return true;
}

void StoreAlertLayer::showInNode(Node* node) {
  if (isShow_ || isDismiss_ || !node || getParent()) return;
  isShow_ = true;
  // Shadow and panel get their starting values before addChild, so the prompt never appears fully
  // open first.
  shadow_->setOpacity(0);
  shadow_->runAction(FadeTo::create(0.5f, 128));
  setPosition(Point(0, 0));
  background_->setScale(0);
  background_->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.2f, 1.1f)),
                                          EaseSineIn::create(ScaleTo::create(0.2f, 1.0f))));
  node->addChild(this, kZOrder, kTag);
  // The wait covers the longer animation: the panel springs for 0.2 + 0.2 = 0.4 seconds, the
  // shadow fades for 0.5.
  runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { didShow(); })));
}

void StoreAlertLayer::didShow() {
  isShow_ = false;
}

void StoreAlertLayer::dismiss() {
  if (isShow_ || isDismiss_) return;
  isDismiss_ = true;
  shadow_->runAction(FadeTo::create(0.3f, 0));
  background_->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f),
                                          Spawn::create(FadeTo::create(0.1f, 0), ScaleTo::create(0.1f, 0.8f))));
  // Matches both animations, 0.3 seconds for the shadow and 0.2 + 0.1 for the panel; keep it in
  // step if they change.
  runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { didDismiss(); })));
}

void StoreAlertLayer::didDismiss() {
  isDismiss_ = false;
  unloadResources();
  // Keeps this alive until the call-back that got here has returned.
  retain();
  removeFromParentAndCleanup(true);
  // Balances the retain later, when the pool drains; a plain release here could delete the layer
  // inside its own call-back.
  autorelease();
}

bool StoreAlertLayer::dismissInNode(Node* node) {
  // The cast guards against another kind of node that happens to carry the same tag.
  auto* store = node ? dynamic_cast<StoreAlertLayer*>(node->getChildByTag(kTag)) : nullptr;
  if (!store) return false;
  store->dismiss();
  return true;
}

void StoreAlertLayer::closeAction(RefObject*) {
  dismiss();
}

void StoreAlertLayer::storeAction(RefObject* sender) {
  auto* item = dynamic_cast<StoreMenuItem*>(sender);
  IAPProductCfg* cfg = item ? item->getProductCfg() : nullptr;
  if (!cfg || !cfg->getProductID()) {
    logWarning("StoreAlertLayer: buy pressed on a button without a product");
    return;
  }
  // Only passes the product's ID to the host; the prompt stays open and no result is handled here.
  jniPurchaseProduct(cfg->getProductID()->getCString());
}

void StoreAlertLayer::freeAction(RefObject*) {
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectButton);
  showFreeMagicFishWall();
}
