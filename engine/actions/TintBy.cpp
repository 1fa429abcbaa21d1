// Shifts the node's colour by signed amounts per channel.
#include "actions/TintBy.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

// Moves a node's colour by a signed offset per channel. Starting captures the node's current
// colour, and each update works from that start, so rounding does not build up between frames.
TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  deltaR_ = deltaRed;
  deltaG_ = deltaGreen;
  deltaB_ = deltaBlue;
  return ActionInterval::init(duration);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintBy::update(float t) {
  if (!target_) return;
  auto channel = [t](uint8_t from, int16_t delta) {
    // Clamped after interpolation: from 200 with delta 100, t = 0.5 gives 250, while t = 0.9 gives
    // 290 and is stored as 255.
    long value = std::lround(lerp(from, static_cast<float>(from) + delta, t));
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
  };
  target_->setColor(Color3B(channel(start_.r, deltaR_), channel(start_.g, deltaG_), channel(start_.b, deltaB_)));
}

}  // namespace engine
