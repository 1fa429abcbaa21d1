// Waits for its duration and does nothing else.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
};

}  // namespace engine
