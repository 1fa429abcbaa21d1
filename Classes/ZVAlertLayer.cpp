// Alert dialog: building, fades, buttons and touches.
#include "ZVAlertLayer.h"

#include "GameSound.h"
#include "ResolutionHelper.h"
#include "ScreenLayout.h"
#include "ZVAlertLayerDelegate.h"
#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "core/TouchDispatcher.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"

using namespace engine;

namespace {

// Builds a two-button message dialog, fades it in and out, and reports the pressed button to a
// delegate. The parts are made first and placed by a layout table; showInNode() then fades them in
// and dismiss() fades them out before the dialog leaves its parent. Two flags mark the running
// fades, and while either is set, buttons and touches have no effect. The menu is disabled for the
// same time, and a delayed call-back ends each fade.
MenuItemSprite* buttonItem(const std::string& frameName, MenuItem::Callback callback) {
  Sprite* normal = Sprite::createWithSpriteFrameName(frameName);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frameName);
  pressed->setColor(Color3B(128, 128, 128));
  return MenuItemSprite::create(normal, pressed, std::move(callback));
}

// The dialog as a table: its panel in the window's middle, and on the panel the message under its
// top and the two buttons either side of its middle.
enum AlertSlot { kAlertRoot, kAlertPanel, kAlertMessage, kAlertButtons, kAlertCancel, kAlertDone, kAlertSlots };
const ProfileValue kButtonsY = {70, 44, 100};
// A button beside the panel's middle by dx (the menu is not the panel's size, so the panel is the
// reference).
LayoutElement alertButton(ProfileValue dx) {
  return LayoutElement::node().fromReference({0, 0}, {0.5f, 0}, dx, kButtonsY);
}
const LayoutRow kAlertRows[] = {
    LayoutRow::inScreen(kAlertPanel, kAlertRoot, LayoutElement::frame("MainMenu/AlertBG.png").inWindow(0.5f, 0.5f)),
    LayoutRow::onPanel(kAlertMessage, kAlertPanel,
                       LayoutElement::node().anchored(0.5f, 1).inWindow(0.5f, 1).at(0, {-38, -20, -56})),
    LayoutRow::onPanel(kAlertButtons, kAlertPanel, LayoutElement::node()),
    LayoutRow::inScreen(kAlertCancel, kAlertButtons, alertButton({-80, -54, -120})).from(kAlertPanel),
    LayoutRow::inScreen(kAlertDone, kAlertButtons, alertButton({80, 54, 120})).from(kAlertPanel),
};

}  // namespace

ZVAlertLayer* ZVAlertLayer::create(const std::string& message) {
  return createInitialised<ZVAlertLayer>(&ZVAlertLayer::initWithMessage, message, true);
}

ZVAlertLayer* ZVAlertLayer::createNotice(const std::string& message) {
  return createInitialised<ZVAlertLayer>(&ZVAlertLayer::initWithMessage, message, false);
}

bool ZVAlertLayer::initWithMessage(const std::string& message, bool withCancel) {
  if (!Layer::init()) return false;
  const Size win = Director::shared().getWinSize();
  ResolutionType type = ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType();
  const bool chinese = Application::isChinese();

  shadow_ = LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height);
  if (!shadow_) return false;
  shadow_->setAnchorPoint(Point(0, 0));
  shadow_->setPosition(Point(0, 0));
  addChild(shadow_, -1);

  // Over the menu the dialog draws from the menu's sheet; where that has gone with the menu, from its own
  // small one (read again: the menu's sheet may have taken the names over and then dropped them).
  SpriteFrameCache& frames = SpriteFrameCache::shared();
  if (!frames.spriteFrameByName("MainMenu/AlertBG.png")) {
    frames.removeSpriteFramesFromFile(kSheet);
    frames.addSpriteFramesWithFile(kSheet);
  }
  if (!frames.spriteFrameByName("MainMenu/AlertBG.png"))
    logWarning("ZVAlertLayer: the dialog's frames are not loaded; it shows without its pictures");
  Size box(ResolutionHelper::valueFor(type, 270, 180, 405), ResolutionHelper::valueFor(type, 140, 102, 220));
  const float fontSize = ResolutionHelper::valueFor(type, 22, 15, 32);
  messageLabel_ = Label::create(message, "Arial", fontSize, box, TextHAlignment::Center, TextVAlignment::Center);
  if (!messageLabel_) return false;
  menu_ = Menu::create();
  if (!menu_) return false;
  menu_->setHandlerPriority(kMenuTouchPriority);

  auto pressed = [this](RefObject* item) { buttonAction(item); };
  if (withCancel) {
    cancelItem_ = buttonItem(chinese ? "MainMenu/AlertCancel_Zh.png" : "MainMenu/AlertCancel_En.png", pressed);
    cancelItem_->setTag(kCancelIndex);
  }
  doneItem_ = buttonItem(chinese ? "MainMenu/AlertDone_Zh.png" : "MainMenu/AlertDone_En.png", pressed);
  doneItem_->setTag(kDoneIndex);

  Node* slots[kAlertSlots] = {};
  slots[kAlertRoot] = this;
  slots[kAlertMessage] = messageLabel_;
  slots[kAlertButtons] = menu_;
  slots[kAlertCancel] = cancelItem_;
  slots[kAlertDone] = doneItem_;
  ScreenLayout::build(kAlertRows, slots, win);
  background_ = static_cast<Sprite*>(slots[kAlertPanel]);
  // A notice's one button stands in the middle.
  if (!cancelItem_) doneItem_->setPositionX(background_->getContentSize().width / 2);

  // The message ends a gap above the buttons; a long one gets a smaller font rather than crowd them.
  const float buttonsTop = doneItem_->getPositionY() + doneItem_->getContentSize().height / 2;
  const float room = messageLabel_->getPositionY() - buttonsTop - ResolutionHelper::valueFor(type, 10, 6, 15);
  if (room > 0 && room < box.height) {
    messageLabel_->setDimensions(Size(box.width, room));
    messageLabel_->shrinkToFitBox(fontSize * 0.8f);
  }

  setTouchEnabled(true);
  return true;
}

void ZVAlertLayer::registerWithTouchDispatcher() {
  // The last argument makes the dialog swallow the touches it claims, so they do not reach what
  // lies behind it.
  Director::shared().getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ZVAlertLayer::touchBegan(Touch* touch) {
  // Returns true even when nothing is to happen, so the dialog stays modal during its fades and
  // when outside touches may not close it.
  if (isDismiss_ || isShow_ || !canTouchToDismiss_ || !touch) return true;
  // In the panel's own space its corner is (0, 0), whatever its place on screen: a touch at x = -5
  // is outside and closes the dialog.
  const Point local = background_->convertTouchToNodeSpace(touch);
  const Size& bg = background_->getContentSize();
  if (!Rect(0, 0, bg.width, bg.height).containsPoint(local)) dismiss();
  return true;
}

void ZVAlertLayer::showInNode(Node* node, int tag) {
  if (isShow_ || isDismiss_) return;
  if (!getParent() && !node) {
    logWarning("ZVAlertLayer: showInNode without a node ignored");
    return;
  }
  isShow_ = true;
  shadow_->setOpacity(0);
  background_->setOpacity(0);
  if (cancelItem_) cancelItem_->setOpacity(0);
  doneItem_->setOpacity(0);
  messageLabel_->setOpacity(0);
  menu_->setEnabled(false);
  if (!getParent()) node->addChild(this, kZOrder, tag);
  fadeAll(128, 255);
  runAction(Sequence::create(DelayTime::create(kFadeDuration), CallFunc::create([this] { didShow(); })));
}

void ZVAlertLayer::didShow() {
  isShow_ = false;
  menu_->setEnabled(true);
}

void ZVAlertLayer::buttonAction(RefObject* item) {
  if (isDismiss_ || isShow_) return;
  GameSound::sharedGameSound()->playEffect(kGameSoundEffectButton);
  // The delegate may drop the dialog from its parent; it must live until it has started its fade.
  retain();
  if (delegate_) {
    // A sender that is not a node has no tag and counts as Cancel.
    Node* node = dynamic_cast<Node*>(item);
    delegate_->alertLayerDidPressedButtonIndex(this, node ? node->getTag() : kCancelIndex);
  }
  // Closes with or without a delegate. If the delegate has already called dismiss(), the flag
  // makes this second call do nothing.
  dismiss();
  release();
}

void ZVAlertLayer::dismiss() {
  if (isDismiss_ || isShow_) return;
  isDismiss_ = true;
  menu_->setEnabled(false);
  fadeAll(0, 0);
  runAction(Sequence::create(DelayTime::create(kFadeDuration), CallFunc::create([this] { didDismiss(); })));
}

void ZVAlertLayer::didDismiss() {
  // Flag and menu are reset before the removal, since that may drop the last reference; no member
  // may be used after it.
  isDismiss_ = false;
  menu_->setEnabled(true);
  removeFromParentAndCleanup(true);
}

void ZVAlertLayer::fadeAll(uint8_t shadowOpacity, uint8_t opacity) {
  shadow_->runAction(FadeTo::create(kFadeDuration, shadowOpacity));
  background_->runAction(FadeTo::create(kFadeDuration, opacity));
  messageLabel_->runAction(FadeTo::create(kFadeDuration, opacity));
  if (cancelItem_) cancelItem_->runAction(FadeTo::create(kFadeDuration, opacity));
  doneItem_->runAction(FadeTo::create(kFadeDuration, opacity));
}
