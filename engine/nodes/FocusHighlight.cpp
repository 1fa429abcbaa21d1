// Four bars and a fill, a few points outside the item's box.
#include "nodes/FocusHighlight.h"

#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"

namespace engine {

namespace {
constexpr float kMarginPoints = 4;
constexpr float kBarPoints = 3;
const Color4B kFrameColour(255, 214, 94, 255);
const Color4B kRimColour(61, 43, 82, 255);
constexpr float kRimPoints = 1.5f;
const Color4B kFillColour(255, 255, 255, 70);
// The picture's own colours added at this opacity: a brighter button, in its own outline.
constexpr uint8_t kLightOpacity = 90;
constexpr BlendFunc kBlendAdd{blend::kOne, blend::kOne};
}  // namespace

FocusHighlight* FocusHighlight::create(const Size& size, float scale) {
  return createInitialised<FocusHighlight>(&FocusHighlight::initWithSize, size, scale);
}

bool FocusHighlight::initWithSize(const Size& size, float scale) {
  if (!Node::init()) return false;
  setCascadeOpacityEnabled(true);
  // Zero, negative and tiny scales count as 1, which keeps the divisions below finite.
  const float s = scale > 0.01f ? scale : 1;
  // Dividing by the scale cancels the item's own scaling: at scale 2 the margin is 2 units here
  // and 4 when drawn.
  const float m = kMarginPoints / s, b = kBarPoints / s;
  const float w = size.width + 2 * m, h = size.height + 2 * m;
  fill_ = LayerColor::create(kFillColour, w, h);
  if (!fill_) return false;
  fill_->setPosition(Point(-m, -m));
  addChild(fill_);
  // Bottom, top, left, right: the rim is the bar grown by r on every side.
  const float r = kRimPoints / s;
  // For a 100 by 40 item at scale 1, w is 108 and h is 48; the top bar starts at y 41 and ends at
  // 44, the outer edge of the margin.
  const Rect places[4] = {Rect(-m, -m, w, b), Rect(-m, size.height + m - b, w, b), Rect(-m, -m, b, h),
                          Rect(size.width + m - b, -m, b, h)};
  for (int i = 0; i < 4; ++i) {
    const Rect& p = places[i];
    rims_[i] = LayerColor::create(kRimColour, p.size.width + 2 * r, p.size.height + 2 * r);
    bars_[i] = LayerColor::create(kFrameColour, p.size.width, p.size.height);
    if (!rims_[i] || !bars_[i]) return false;
    rims_[i]->setPosition(Point(p.origin.x - r, p.origin.y - r));
    bars_[i]->setPosition(p.origin);
  }
  // All rims go in before the first bar: the pieces overlap at the corners, where a rim added
  // later would cover part of a neighbouring bar.
  for (LayerColor* rim : rims_) addChild(rim);
  for (LayerColor* bar : bars_) addChild(bar);
  return true;
}

void FocusHighlight::show(bool framed, bool lit, Sprite* shape) {
  setVisible(framed || lit);
  lightShape(framed || lit ? shape : nullptr);
  fill_->setVisible((lit || framed) && !(light_ && light_->isVisible()));
  for (LayerColor* rim : rims_) rim->setVisible(framed);
  for (LayerColor* bar : bars_) bar->setVisible(framed);
}

// One copy, given the picture as it stands now each time (a toggle shows another picture).
void FocusHighlight::lightShape(Sprite* shape) {
  const Size size = shape ? shape->getContentSize() : Size();
  if (!shape || !shape->getTexture() || size.width <= 0 || size.height <= 0) {
    if (light_) light_->setVisible(false);
    return;
  }
  if (!light_) {
    light_ = Sprite::create();
    light_->setAnchorPoint(Point(0, 0));
    light_->setBlendFunc(kBlendAdd);
    light_->setOpacity(kLightOpacity);
    addChild(light_, -1);
  }
  light_->setDisplayFrame(shape->displayFrame());
  const Point bottomLeft = convertToNodeSpace(shape->convertToWorldSpace(Point(0, 0)));
  const Point topRight = convertToNodeSpace(shape->convertToWorldSpace(Point(size.width, size.height)));
  light_->setPosition(bottomLeft);
  light_->setScaleX((topRight.x - bottomLeft.x) / size.width);
  light_->setScaleY((topRight.y - bottomLeft.y) / size.height);
  light_->setVisible(true);
}
}  // namespace engine
