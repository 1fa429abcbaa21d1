// Building placed sprites from layout rows.
#include "ScreenLayout.h"

#include "ResolutionHelper.h"
#include "core/Application.h"
#include "nodes/Sprite.h"

using namespace engine;

float ProfileValue::of(ResolutionType type) const {
  return ResolutionHelper::valueFor(type, byType[0], byType[1], byType[2], byType[3]);
}

// Looks the profile up on each call, so one constexpr table serves every screen size.
float ProfileValue::current() const {
  return of(ResolutionHelper::currentType());
}

namespace {

// The Chinese form is used only when the row has one; otherwise the plain picture stands in. The
// row must name a picture, which build checks before it calls this.
Sprite* pictureOf(const LayoutElement& element) {
  const char* picture = element.pictureZh && Application::isChinese() ? element.pictureZh : element.picture;
  return element.fromFile ? Sprite::create(picture) : Sprite::createWithSpriteFrameName(picture);
}

}  // namespace

Sprite* ScreenLayout::place(const LayoutElement& element, Node* parent, const Size& window, float adHeight) {
  Sprite* sprite = pictureOf(element);
  arrange(sprite, element, parent, window, adHeight);
  return sprite;
}

void ScreenLayout::arrange(Node* node, const LayoutElement& element, Node* parent, const Size& window, float adHeight,
                           const Node* reference) {
  if (!node || !parent) return;
  node->setAnchorPoint(element.anchor);
  // The size before the element's scale is applied, so ofOwnSize counts unscaled units, unlike the
  // reference's size below.
  const Size own = node->getContentSize();
  float x = window.width * element.ofWindow.x + element.x.current();
  float y = window.height * element.ofWindow.y + element.y.current();
  // Kept apart so that rows without a reference add nothing, not even a zero.
  if (reference) {
    const Size size = reference->getContentSize();
    // With a reference at x 100, 50 wide at scale 2, factors of 1 and 1 and byX 10 add 100 + 100 +
    // 10 = 210.
    x += reference->getPositionX() * element.ofReference.x +
         size.width * reference->getScaleX() * element.ofReferenceSize.x;
    y += reference->getPositionY() * element.ofReference.y +
         size.height * reference->getScaleY() * element.ofReferenceSize.y;
    x += element.byX.current();
    y += element.byY.current();
  }
  node->setPosition(
      Point(x + own.width * element.ofOwnSize.x, y + own.height * element.ofOwnSize.y + adHeight * element.ofAd));
  const float scale = element.scale.current();
  // A scale of 1 or an opacity of 255 is not applied, so a node made elsewhere keeps its own.
  if (scale != 1) node->setScale(scale);
  if (element.opacity != 255) node->setOpacity(element.opacity);
  parent->addChild(node, element.z);
}

// Order matters: a row's parent and reference slots must be filled by the caller or by an earlier
// row, or the row is skipped.
void ScreenLayout::build(const LayoutRow* rows, size_t count, Node** slots, const Size& window, float adHeight) {
  for (size_t i = 0; i < count; ++i) {
    const LayoutRow& row = rows[i];
    Node* parent = slots[row.parent];
    if (!parent) continue;
    const Size area = row.onParent ? parent->getContentSize() : window;
    const Node* reference = row.reference >= 0 ? slots[row.reference] : nullptr;
    if (row.reference >= 0 && !reference) continue;
    // A reference into the array, so a new sprite is stored for later rows and for the caller. If
    // it stays null, arrange returns without adding anything.
    Node*& node = slots[row.slot];
    if (!node && row.element.picture) node = pictureOf(row.element);
    arrange(node, row.element, parent, area, adHeight, reference);
  }
}
