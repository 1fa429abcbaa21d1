// The feature alert's pictures, title, description, install button with the reward, and its sheet.
#include "FeatureAlertLayer.h"

#include <algorithm>
#include <string>

#include "LabelSpriteFrame.h"
#include "ResolutionHelper.h"
#include "ZVAdUnit.h"
#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "nodes/Label.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"


using namespace engine;

namespace {

const char* const kSheet = "MainMenu/ZVAdAlert.plist";
const char* const kTexture = "MainMenu/ZVAdAlert.pvr.ccz";

int pointsOf(const zorviks::ZVAdUnit* unit) {
  if (!unit) return 0;
  float p = unit->getPoints();
  return p > -2147483648.0f && p < 2147483648.0f ? static_cast<int>(p) : 0;
}

// A missing texture gives no label; an empty node keeps the row's layout.
Node* numberNode(const std::string& text, bool zh) {
  if (Node* label = LabelSpriteFrame::create(text, zh ? "ZVAdAlert/NumberZh/" : "ZVAdAlert/NumberEn/", kTexture))
    return label;
  return Node::create();
}

}  // namespace

FeatureAlertLayer::FeatureAlertLayer() { loadResources(); }

FeatureAlertLayer* FeatureAlertLayer::create() { return createAutoreleased<FeatureAlertLayer>(); }

bool FeatureAlertLayer::isLarge() const {
  return ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType() == kResolution720x1280;
}

bool FeatureAlertLayer::init() {
  if (!ZVAdAlertBase::init()) return false;
  Sprite* title = Sprite::createWithSpriteFrameName(Application::isChinese() ? "ZVAdAlert/TitleZh.png" : "ZVAdAlert/TitleEn.png");
  title->setAnchorPoint(Point(0.5f, 0.5f));
  title->setPosition(isLarge() ? Point(302, 446) : Point(213, 308));
  getBackground()->addChild(title);
  return true;
}

void FeatureAlertLayer::loadResources() { SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet); }

void FeatureAlertLayer::unloadResources() {
  SpriteFrameCache::shared().removeSpriteFramesFromFile(kSheet);
  TextureCache::shared().removeTextureForKey(kTexture);
}

Sprite* FeatureAlertLayer::getBGSprite() { return Sprite::createWithSpriteFrameName("ZVAdAlert/ZVAdAlertBG.png"); }

Size FeatureAlertLayer::getIconSize() { return isLarge() ? Size(132, 132) : Size(90, 90); }

Point FeatureAlertLayer::getIconPosition() { return isLarge() ? Point(116, 278) : Point(82, 195); }

Sprite* FeatureAlertLayer::getLoadingIconSprite() {
  Sprite* loading = Sprite::createWithSpriteFrameName("ZVAdAlert/ZVAlertLoading.png");
  loading->setScale(isLarge() ? 1.0f : 0.5f);
  loading->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
  return loading;
}

MenuItem* FeatureAlertLayer::getCloseMenuItem() {
  Sprite* normal = Sprite::createWithSpriteFrameName("ZVAdAlert/Close.png");
  Sprite* pressed = Sprite::createWithSpriteFrameName("ZVAdAlert/Close.png");
  pressed->setColor(Color3B(128, 128, 128));
  MenuItemSprite* item = MenuItemSprite::create(normal, pressed);
  item->setPosition(isLarge() ? Point(531, 471) : Point(368, 329));
  return item;
}

std::string FeatureAlertLayer::descriptionText() const {
  const zorviks::ZVAdUnit* unit = getUnit();
  bool zh = Application::isChinese();
  RefString* name = unit ? (zh ? unit->getAppNameZh() : unit->getAppNameEn()) : nullptr;
  RefString* text = RefString::createWithFormat(zh ? "安装并打开 %s 获得 %d 魔法鱼!" : "Install and play %s to get %d Magic Fish!",
                                                name ? name->getCString() : "", pointsOf(unit));
  return text->getString();
}

Node* FeatureAlertLayer::getDescriptionNode() {
  bool large = isLarge();
  Label* label = Label::create(descriptionText(), "Normal/x.ttf", large ? 40 : 26,
                               large ? Size(344, 182) : Size(234, 118), TextHAlignment::Center, TextVAlignment::Center);
  label->setColor(Color3B(255, 255, 255));
  label->setAnchorPoint(Point(0.5f, 0.5f));
  label->setPosition(large ? Point(372, 286) : Point(260, 198));
  return label;
}

Node* FeatureAlertLayer::buttonPicture(bool pressed) {
  bool zh = Application::isChinese();
  float gap = isLarge() ? 4 : 2;
  Sprite* button = Sprite::createWithSpriteFrameName("ZVAdAlert/ButtonBG.png");
  button->setCascadeOpacityEnabled(true);
  Node* parts[3] = {Sprite::createWithSpriteFrameName(zh ? "ZVAdAlert/GetZh.png" : "ZVAdAlert/GetEn.png"),
                    numberNode(std::to_string(pointsOf(getUnit())), zh),
                    Sprite::createWithSpriteFrameName(zh ? "ZVAdAlert/MagicFishZh.png" : "ZVAdAlert/MagicFishEn.png")};
  float width = 2 * gap, height = 0;
  for (Node* part : parts) {
    width += part->getContentSize().width;
    height = std::max(height, part->getContentSize().height);
  }
  Node* row = Node::create();
  row->setCascadeOpacityEnabled(true);
  row->setContentSize(Size(width, height));
  row->setAnchorPoint(Point(0.5f, 0.5f));
  float x = 0;
  for (Node* part : parts) {
    part->setAnchorPoint(Point(0, 0.5f));
    part->setPosition(x, height / 2);
    x += part->getContentSize().width + gap;
    if (pressed) part->setColor(Color3B(200, 200, 200));
    row->addChild(part);
  }
  Size size = button->getContentSize();
  row->setPosition(size.width / 2, size.height / 2 + gap);
  if (pressed) button->setColor(Color3B(200, 200, 200));
  button->addChild(row);
  return button;
}

MenuItem* FeatureAlertLayer::getInstallMenuItem() {
  MenuItemSprite* item = MenuItemSprite::create(buttonPicture(false), buttonPicture(true));
  item->setCascadeOpacityEnabled(true);
  item->setPosition(isLarge() ? Point(302, 104) : Point(209, 75));
  return item;
}

void FeatureAlertLayer::didDismiss() {
  unloadResources();
  ZVAdAlertBase::didDismiss();
}
