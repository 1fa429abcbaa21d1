// Fades the node in to full opacity.
#pragma once
#include "actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  bool init(float duration) { return FadeTo::init(duration, 255); }
};

}  // namespace engine
