// Changes the node's colour to a value.
#pragma once
#include "actions/ActionInterval.h"
#include "base/Types.h"

namespace engine {

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  bool init(float duration, uint8_t red, uint8_t green, uint8_t blue);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B start_;
  Color3B end_;
};

}  // namespace engine
