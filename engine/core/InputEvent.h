// One input event of any host: touches (with ids and view pixels), a navigation key, the back and menu
// keys, the pointer's hover, and the host's own events a recording keeps (background, foreground, resize).
#pragma once
#include <cstdint>

#include "core/NavigationKey.h"

namespace engine {

struct InputEvent {
  enum class Kind { Touch, Key, Back, Menu, Pointer, Background, Foreground, Resize };
  enum class Phase { Began, Moved, Ended, Cancelled };
  static constexpr int kMaxTouches = 10;

  Kind kind = Kind::Back;
  Phase phase = Phase::Began;
  // Touches: count fingers; the pointer: xs[0], ys[0]. View pixels, origin top-left, y down.
  int count = 0;
  int ids[kMaxTouches] = {};
  float xs[kMaxTouches] = {};
  float ys[kMaxTouches] = {};
  NavigationKey key = NavigationKey::Activate;
  int width = 0, height = 0;  // resize, pixels
  // A touch that a key press made: a recording keeps the key instead, and it leaves the keyboard's
  // highlights alone.
  bool byKey = false;
  // The frame it was dispatched on (set by the stream), counted from the director's start.
  uint64_t frame = 0;

  // More than kMaxTouches fingers keep the first kMaxTouches.
  static InputEvent touches(Phase phase, int count, const int ids[], const float xs[], const float ys[]);
  static InputEvent touch(Phase phase, int id, float x, float y) { return touches(phase, 1, &id, &x, &y); }
  static InputEvent navigation(NavigationKey key);
  static InputEvent pointer(float x, float y);
  static InputEvent simple(Kind kind);
  static InputEvent resize(int width, int height);

  // Touch, Key, Back, Menu and Pointer: queued and dispatched at a frame's input step. The others are
  // the host's events, applied at once on the drawing thread (a save must not wait for a frame).
  bool isQueued() const { return kind <= Kind::Pointer; }
  bool operator==(const InputEvent& other) const;
  bool operator!=(const InputEvent& other) const { return !(*this == other); }
};

}  // namespace engine
