// Changes the node's opacity to a value.
#include "actions/FadeTo.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

// Blends opacity from the value the node has at start to a fixed end value. The start value is
// read again on each start, so a repeated run begins from the current opacity.
FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  endOpacity_ = opacity;
  return ActionInterval::init(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  float value = lerp(startOpacity_, endOpacity_, t);
  // Clamped before the cast, since an overshooting value such as 260 would wrap to 4.
  target_->setOpacity(static_cast<uint8_t>(std::lround(value < 0 ? 0 : (value > 255 ? 255 : value))));
}

}  // namespace engine
