// Blinks the node: hidden in the first half of each of the `times` slices, shown in the second.
#include "actions/Blink.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

Blink* Blink::create(float duration, int times) { return createAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
  times_ = times > 0 ? times : 0;
  return ActionInterval::init(duration);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_) return;
  if (t >= 1.0f || times_ == 0) {
    target_->setVisible(startVisible_);
    return;
  }
  float slice = 1.0f / times_;
  float within = std::fmod(t, slice);
  target_->setVisible(within > slice / 2);
}

void Blink::stop() {
  if (target_) target_->setVisible(startVisible_);
  ActionInterval::stop();
}

}  // namespace engine
