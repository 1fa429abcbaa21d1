// Building placed sprites from layout rows.
#include "ScreenLayout.h"

#include "ResolutionHelper.h"
#include "core/Application.h"
#include "nodes/Sprite.h"

using namespace engine;

float ProfileValue::current() const { return ResolutionHelper::valueFor(type0, types12, type3); }

Sprite* ScreenLayout::place(const LayoutElement& element, Node* parent, const Size& window, float adHeight) {
  const char* picture = element.pictureZh && Application::isChinese() ? element.pictureZh : element.picture;
  Sprite* sprite = element.fromFile ? Sprite::create(picture) : Sprite::createWithSpriteFrameName(picture);
  arrange(sprite, element, parent, window, adHeight);
  return sprite;
}

void ScreenLayout::arrange(Node* node, const LayoutElement& element, Node* parent, const Size& window,
                           float adHeight) {
  if (!node || !parent) return;
  node->setAnchorPoint(element.anchor);
  const Size own = node->getContentSize();
  node->setPosition(Point(window.width * element.ofWindow.x + element.x.current() + own.width * element.ofOwnSize.x,
                          window.height * element.ofWindow.y + element.y.current() + own.height * element.ofOwnSize.y +
                              adHeight * element.ofAd));
  const float scale = element.scale.current();
  if (scale != 1) node->setScale(scale);
  if (element.opacity != 255) node->setOpacity(element.opacity);
  parent->addChild(node, element.z);
}
