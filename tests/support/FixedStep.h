// The tests' fixed clock: frames of the real loop at 1/60 s, and a time turned into whole frames.
// Fixtures inherit it (or call it by name) rather than keep their own copies.
#pragma once
#include "core/Director.h"

struct FixedStep {
  static constexpr float kStep = 1.0f / 60.0f;

  static void frame() { engine::Director::shared().mainLoop(kStep); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Whole frames until at least seconds have passed (within the engine's time tolerance).
  static int framesIn(float seconds) { return static_cast<int>(seconds / kStep + 0.999f); }
  static void advance(float seconds) { frames(framesIn(seconds)); }
};
