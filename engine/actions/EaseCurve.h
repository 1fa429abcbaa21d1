// The easing curves: maps of progress [0, 1] onto [0, 1], exactly 0 at 0 and exactly 1 at 1.
#pragma once

namespace engine {

class EaseCurve {
 public:
  // 2^(10(t−1)), shifted and scaled so that both ends are exact.
  static float exponentialIn(float t);
  static float exponentialOut(float t);
  static float exponentialInOut(float t);
  static float sineIn(float t);
  static float sineOut(float t);
  static float sineInOut(float t);
  // t^rate, t^(1/rate), and the two halves joined at ½.
  static float powerIn(float t, float rate);
  static float powerOut(float t, float rate);
  static float powerInOut(float t, float rate);
};

}  // namespace engine
