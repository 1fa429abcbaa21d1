// Waits for its duration and does nothing else.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
  bool changesTarget() const override { return false; }
  float getQuietTime() const override { return duration_ > elapsed_ ? duration_ - elapsed_ : 0; }
};

}  // namespace engine
