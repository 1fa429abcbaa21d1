// An object that counts its living instances, so that a test sees exactly when objects die.
#pragma once
#include "base/RefObject.h"

struct Probe : engine::RefObject {
  inline static int alive = 0;
  Probe() { ++alive; }
  ~Probe() override { --alive; }
};
