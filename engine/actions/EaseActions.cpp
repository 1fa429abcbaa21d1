// Easing curves and eased actions.
#include "actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {
// Computes the easing curves and feeds them to wrapped actions. Each curve first lets pinned
// settle progress at or beyond the ends, so the formulas only see values strictly between 0 and 1.
// They work in double and narrow to float at the end.
constexpr double kPi = 3.14159265358979323846;
// 2^−10: the value of 2^(10(t−1)) at t = 0, removed so that the curve starts at 0.
constexpr double kExpFloor = 1.0 / 1024.0;

// Returns true when it has written the final result, false when the caller must compute the curve.
bool pinned(float t, float* result) {
  if (!(t > 0)) {  // also catches NaN
    *result = 0;
    return true;
  }
  if (t >= 1) {
    *result = 1;
    return true;
  }
  return false;
}

double expIn(double t) {
  return (std::pow(2.0, 10.0 * (t - 1.0)) - kExpFloor) / (1.0 - kExpFloor);
}
// Mirror of expIn, equal to 1 - expIn(1 - t): at 0.5 expIn gives about 0.03 and this about 0.97.
double expOut(double t) {
  return (1.0 - std::pow(2.0, -10.0 * t)) / (1.0 - kExpFloor);
}
}  // namespace

float EaseCurve::exponentialIn(float t) {
  float r;
  return pinned(t, &r) ? r : static_cast<float>(expIn(t));
}

float EaseCurve::exponentialOut(float t) {
  float r;
  return pinned(t, &r) ? r : static_cast<float>(expOut(t));
}

float EaseCurve::exponentialInOut(float t) {
  float r;
  if (pinned(t, &r)) return r;
  double x = 2.0 * t;
  // Each half runs a full curve at double speed and half height; both meet at 0.5.
  return static_cast<float>(x < 1.0 ? 0.5 * expIn(x) : 0.5 + 0.5 * expOut(x - 1.0));
}

float EaseCurve::sineIn(float t) {
  float r;
  return pinned(t, &r) ? r : static_cast<float>(1.0 - std::cos(t * kPi / 2));
}

float EaseCurve::sineOut(float t) {
  float r;
  return pinned(t, &r) ? r : static_cast<float>(std::sin(t * kPi / 2));
}

float EaseCurve::sineInOut(float t) {
  float r;
  return pinned(t, &r) ? r : static_cast<float>(-0.5 * (std::cos(kPi * t) - 1.0));
}

float EaseCurve::powerIn(float t, float rate) {
  float r;
  return pinned(t, &r) ? r : static_cast<float>(std::pow(static_cast<double>(t), rate));
}

float EaseCurve::powerOut(float t, float rate) {
  float r;
  if (pinned(t, &r)) return r;
  // A zero rate would divide by zero, so progress jumps to 1 as soon as t is above 0. Rate 2 maps
  // 0.25 to 0.5.
  return rate == 0 ? 1.0f : static_cast<float>(std::pow(static_cast<double>(t), 1.0 / rate));
}

float EaseCurve::powerInOut(float t, float rate) {
  float r;
  if (pinned(t, &r)) return r;
  double x = 2.0 * t;
  if (x < 1.0) return static_cast<float>(0.5 * std::pow(x, rate));
  // Second half is the first turned around: with rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
  return static_cast<float>(1.0 - 0.5 * std::pow(2.0 - x, rate));
}

void ActionEase::update(float t) {
  inner_->update(ease(t));
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
  // A rate that is not a finite number would make every step NaN; treat it as linear.
  rate_ = std::isfinite(rate) ? rate : 1.0f;
  return ActionWrapper::init(action);
}

}  // namespace engine
