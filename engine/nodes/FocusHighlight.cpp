// Four bars and a fill, a few points outside the item's box.
#include "nodes/FocusHighlight.h"

#include "nodes/LayerColor.h"

namespace engine {

namespace {
constexpr float kMarginPoints = 4;
constexpr float kBarPoints = 3;
const Color4B kFrameColour(255, 214, 94, 255);
const Color4B kFillColour(255, 255, 255, 70);
}  // namespace

FocusHighlight* FocusHighlight::create(const Size& size, float scale) {
  FocusHighlight* node = new FocusHighlight();
  if (node->initWithSize(size, scale)) return static_cast<FocusHighlight*>(node->autorelease());
  delete node;
  return nullptr;
}

bool FocusHighlight::initWithSize(const Size& size, float scale) {
  if (!Node::init()) return false;
  setCascadeOpacityEnabled(true);
  const float s = scale > 0.01f ? scale : 1;
  const float m = kMarginPoints / s, b = kBarPoints / s;
  const float w = size.width + 2 * m, h = size.height + 2 * m;
  fill_ = LayerColor::create(kFillColour, w, h);
  bars_[0] = LayerColor::create(kFrameColour, w, b);  // bottom
  bars_[1] = LayerColor::create(kFrameColour, w, b);  // top
  bars_[2] = LayerColor::create(kFrameColour, b, h);  // left
  bars_[3] = LayerColor::create(kFrameColour, b, h);  // right
  if (!fill_ || !bars_[0] || !bars_[1] || !bars_[2] || !bars_[3]) return false;
  fill_->setPosition(Point(-m, -m));
  bars_[0]->setPosition(Point(-m, -m));
  bars_[1]->setPosition(Point(-m, size.height + m - b));
  bars_[2]->setPosition(Point(-m, -m));
  bars_[3]->setPosition(Point(size.width + m - b, -m));
  addChild(fill_);
  for (LayerColor* bar : bars_) addChild(bar);
  return true;
}

void FocusHighlight::show(bool framed, bool lit) {
  setVisible(framed || lit);
  fill_->setVisible(lit || framed);
  for (LayerColor* bar : bars_) bar->setVisible(framed);
}

}  // namespace engine
