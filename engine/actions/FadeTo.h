// Changes the node's opacity to a value.
#pragma once
#include <cstdint>

#include "actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t startOpacity_ = 255;
  uint8_t endOpacity_ = 255;
};

}  // namespace engine
