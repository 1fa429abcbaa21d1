// Shifts the node's colour by signed amounts per channel (clamped to 0…255).
#pragma once
#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/Types.h"

namespace engine {

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B start_;
  int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
};

}  // namespace engine
