// Changes the node's colour to a value.
#include "actions/TintTo.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

// Fades a node from the colour it has at the start to a fixed colour, with each update computed
// from the two end points.
TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return createAutoreleased<TintTo>(duration, red, green, blue);
}

bool TintTo::init(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  end_ = Color3B(red, green, blue);
  return ActionInterval::init(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  // Rounded to the nearest value: from 0 to 255, t = 0.5 gives 127.5, stored as 128.
  auto channel = [t](uint8_t from, uint8_t to) { return static_cast<uint8_t>(std::lround(lerp(from, to, t))); };
  target_->setColor(Color3B(channel(start_.r, end_.r), channel(start_.g, end_.g), channel(start_.b, end_.b)));
}

}  // namespace engine
