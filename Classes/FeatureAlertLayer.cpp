// The feature alert's pictures, title, description, install button with the reward, and its sheet.
#include "FeatureAlertLayer.h"

#include <algorithm>
#include <string>

#include "LabelSpriteFrame.h"
#include "ResolutionHelper.h"
#include "ScreenLayout.h"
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

// Converting a float outside the int range is undefined in C++, so the range is tested first. NaN
// fails both comparisons and gives 0, as does a missing unit; 12.9 points become 12.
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

// The alert's title over its panel (the 720x1280 profile has the large panel).
const LayoutElement kTitle =
    LayoutElement::frame("ZVAdAlert/TitleEn.png", "ZVAdAlert/TitleZh.png").at({213, 213, 302}, {308, 308, 446});

}  // namespace

// The sheet is loaded here, ahead of init(), because the title and the pictures returned by the
// getters are looked up by frame name.
FeatureAlertLayer::FeatureAlertLayer() {
  loadResources();
}

FeatureAlertLayer* FeatureAlertLayer::create() {
  return createAutoreleased<FeatureAlertLayer>();
}

bool FeatureAlertLayer::init() {
  if (!ZVAdAlertBase::init()) return false;
  ScreenLayout::place(kTitle, getBackground(), Size());
  return true;
}

void FeatureAlertLayer::loadResources() {
  SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
}

// Undoes loadResources() and also drops the sheet's texture, which sits in a cache of its own
// under its own key.
void FeatureAlertLayer::unloadResources() {
  SpriteFrameCache::shared().removeSpriteFramesFromFile(kSheet);
  TextureCache::shared().removeTextureForKey(kTexture);
}

Sprite* FeatureAlertLayer::getBGSprite() {
  return Sprite::createWithSpriteFrameName("ZVAdAlert/ZVAdAlertBG.png");
}

Size FeatureAlertLayer::getIconSize() {
  const float side = ResolutionHelper::valueFor(90, 90, 132);
  return Size(side, side);
}

Point FeatureAlertLayer::getIconPosition() {
  return ResolutionHelper::valueFor(Point(82, 195), Point(82, 195), Point(116, 278));
}

// One full turn of 360 degrees per second, repeated until the node goes.
Sprite* FeatureAlertLayer::getLoadingIconSprite() {
  Sprite* loading = Sprite::createWithSpriteFrameName("ZVAdAlert/ZVAlertLoading.png");
  loading->setScale(ResolutionHelper::valueFor(0.5f, 0.5f, 1.0f));
  loading->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
  return loading;
}

MenuItem* FeatureAlertLayer::getCloseMenuItem() {
  Sprite* normal = Sprite::createWithSpriteFrameName("ZVAdAlert/Close.png");
  Sprite* pressed = Sprite::createWithSpriteFrameName("ZVAdAlert/Close.png");
  pressed->setColor(Color3B(128, 128, 128));
  MenuItemSprite* item = MenuItemSprite::create(normal, pressed);
  item->setPosition(ResolutionHelper::valueFor(Point(368, 329), Point(368, 329), Point(531, 471)));
  return item;
}

// A missing unit or name still gives a whole sentence: the name becomes empty text and the reward
// 0.
std::string FeatureAlertLayer::descriptionText() const {
  const zorviks::ZVAdUnit* unit = getUnit();
  bool zh = Application::isChinese();
  RefString* name = unit ? (zh ? unit->getAppNameZh() : unit->getAppNameEn()) : nullptr;
  RefString* text =
      RefString::createWithFormat(zh ? "安装并打开 %s 获得 %d 魔法鱼!" : "Install and play %s to get %d Magic Fish!",
                                  name ? name->getCString() : "", pointsOf(unit));
  return text->getString();
}

// The text is centred in a fixed box. The font may shrink to 60% of its size, so from 26 down to
// 15.6, or from 40 down to 24 in the large profile.
Node* FeatureAlertLayer::getDescriptionNode() {
  const Size box(ResolutionHelper::valueFor(234, 234, 344), ResolutionHelper::valueFor(118, 118, 182));
  const float fontSize = ResolutionHelper::valueFor(26, 26, 40);
  Label* label =
      Label::create(descriptionText(), "Normal/x.ttf", fontSize, box, TextHAlignment::Center, TextVAlignment::Center);
  // A long game name gets a smaller font rather than lines cut off by the box.
  label->shrinkToFitBox(fontSize * 0.6f);
  label->setColor(Color3B(255, 255, 255));
  label->setAnchorPoint(Point(0.5f, 0.5f));
  label->setPosition(ResolutionHelper::valueFor(Point(260, 198), Point(260, 198), Point(372, 286)));
  return label;
}

// Builds a new tree of nodes on each call, since a node can have just one parent and the menu item
// needs a normal and a pressed picture. The verb, the number and the fish word are laid out left
// to right in a row centred on the button.
Node* FeatureAlertLayer::buttonPicture(bool pressed) {
  bool zh = Application::isChinese();
  const float gap = ResolutionHelper::valueFor(2, 2, 4);
  Sprite* button = Sprite::createWithSpriteFrameName("ZVAdAlert/ButtonBG.png");
  // Opacity has to cascade through the item, the button and the row, or a fade of the item would
  // leave the words and the number fully visible.
  button->setCascadeOpacityEnabled(true);
  Node* parts[3] = {Sprite::createWithSpriteFrameName(zh ? "ZVAdAlert/GetZh.png" : "ZVAdAlert/GetEn.png"),
                    numberNode(std::to_string(pointsOf(getUnit())), zh),
                    Sprite::createWithSpriteFrameName(zh ? "ZVAdAlert/MagicFishZh.png" : "ZVAdAlert/MagicFishEn.png")};
  // Three parts have two gaps between them. With widths 60, 30 and 50 and a gap of 2 the row is
  // 144 wide; the parts start at 0, 62 and 94, and the last one ends at 144.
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
    // The tint is set on each part and on the button separately, because cascading is switched on
    // here for opacity and not for colour.
    if (pressed) part->setColor(Color3B(200, 200, 200));
    row->addChild(part);
  }
  Size size = button->getContentSize();
  // The row sits one gap above the button's middle: 2 points, or 4 in the large profile.
  row->setPosition(size.width / 2, size.height / 2 + gap);
  if (pressed) button->setColor(Color3B(200, 200, 200));
  button->addChild(row);
  return button;
}

MenuItem* FeatureAlertLayer::getInstallMenuItem() {
  MenuItemSprite* item = MenuItemSprite::create(buttonPicture(false), buttonPicture(true));
  item->setCascadeOpacityEnabled(true);
  item->setPosition(ResolutionHelper::valueFor(Point(209, 75), Point(209, 75), Point(302, 104)));
  return item;
}

// The counterpart of the constructor's loadResources(): the sheet is held from construction until
// the alert is dismissed.
void FeatureAlertLayer::didDismiss() {
  unloadResources();
  ZVAdAlertBase::didDismiss();
}
