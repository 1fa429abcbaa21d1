// Multiplies the node's x and y scales by factors.
#pragma once
#include "actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  bool init(float duration, float factorX, float factorY);

  void startWithTarget(Node* target) override;

 private:
  float factorX_ = 1, factorY_ = 1;
};

}  // namespace engine
