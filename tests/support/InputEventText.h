// Input events as short text ("began 0 20,40", "nav up", "back", "pointer 10,12"), so that tests of
// every host's translation compare lists of lines.
#pragma once
#include <string>

#include "core/InputEvent.h"

namespace testing_support {

// Turns an event into one line by switching on its kind and reading the fields that kind uses,
// with coordinates cut to whole numbers.
inline std::string describe(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  // Indexed by the numeric value of e.phase, so the order here must match the enum's; the same
  // holds for keys and e.key.
  static const char* const phases[] = {"began", "moved", "ended", "cancelled"};
  static const char* const keys[] = {"up", "down", "left", "right", "next", "previous", "activate"};
  auto at = [](float x, float y) {
    // The cast drops the fraction: 20.9 is written as 20.
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  };
  switch (e.kind) {
    case Kind::Touch: {
      std::string s = phases[static_cast<int>(e.phase)];
      // Two fingers give one line, such as "moved 0 20,40 1 30,50".
      for (int i = 0; i < e.count; ++i) s += " " + std::to_string(e.ids[i]) + " " + at(e.xs[i], e.ys[i]);
      return s;
    }
    case Kind::Key:
      return std::string("nav ") + keys[static_cast<int>(e.key)];
    case Kind::Back:
      return "back";
    case Kind::Menu:
      return "menu";
    case Kind::Pointer:
      return "pointer " + at(e.xs[0], e.ys[0]);
    case Kind::Background:
      return "background";
    case Kind::Foreground:
      return "foreground";
    case Kind::Resize:
      return "resize " + std::to_string(e.width) + "x" + std::to_string(e.height);
  }
  return "?";
}

}  // namespace testing_support
