// Builders and comparison of input events.
#include "core/InputEvent.h"

#include <algorithm>

namespace engine {

// A null array or a negative count gives a touch event with no fingers, and a count of 12 is cut
// to 10, so the copy below stays inside the fixed arrays. Slots past count keep their zero
// defaults.
InputEvent InputEvent::touches(Phase phase, int count, const int ids[], const float xs[], const float ys[]) {
  InputEvent e;
  e.kind = Kind::Touch;
  e.phase = phase;
  e.count = ids && xs && ys ? std::max(0, std::min(count, kMaxTouches)) : 0;
  for (int i = 0; i < e.count; ++i) {
    e.ids[i] = ids[i];
    e.xs[i] = xs[i];
    e.ys[i] = ys[i];
  }
  return e;
}

InputEvent InputEvent::navigation(NavigationKey key) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = key;
  return e;
}

InputEvent InputEvent::pointer(float x, float y) {
  InputEvent e;
  e.kind = Kind::Pointer;
  e.count = 1;
  e.xs[0] = x;
  e.ys[0] = y;
  return e;
}

InputEvent InputEvent::simple(Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

InputEvent InputEvent::resize(int width, int height) {
  InputEvent e;
  e.kind = Kind::Resize;
  e.width = width;
  e.height = height;
  return e;
}

// Kind and frame are compared first, then the fields that this kind uses, so leftovers in
// unrelated fields make no difference. byKey is not compared. Coordinates must match exactly, with
// no tolerance.
bool InputEvent::operator==(const InputEvent& o) const {
  if (kind != o.kind || frame != o.frame) return false;
  switch (kind) {
    case Kind::Touch:
      if (phase != o.phase || count != o.count) return false;
      for (int i = 0; i < count; ++i)
        if (ids[i] != o.ids[i] || xs[i] != o.xs[i] || ys[i] != o.ys[i]) return false;
      return true;
    case Kind::Key:
      return key == o.key;
    case Kind::Pointer:
      return xs[0] == o.xs[0] && ys[0] == o.ys[0];
    case Kind::Resize:
      return width == o.width && height == o.height;
    // Back, Menu, Background and Foreground carry no data of their own, so equal kind and frame
    // are enough.
    default:
      return true;
  }
}

}  // namespace engine
