// Eased forms of interval actions: the easing curves, and the actions that run an inner action
// with its progress passed through one.
#pragma once
#include "actions/IntervalActions.h"

namespace engine {

// The easing curves: maps of progress [0, 1] onto [0, 1], exactly 0 at 0 and exactly 1 at 1.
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

// Base of the easing wrappers: runs an inner interval action with its progress passed through a curve.
class ActionEase : public ActionWrapper {
 public:
  void update(float t) override;

 protected:
  virtual float ease(float t) const = 0;
};

// Base of the power easing wrappers, which carry a rate (the exponent).
class EaseRateAction : public ActionEase {
 public:
  bool init(ActionInterval* action, float rate);
  float getRate() const { return rate_; }
  void setRate(float rate) { rate_ = rate; }

 protected:
  float rate_ = 1;
};

// An interval action eased by one curve; null for a null action.
template <float (*Curve)(float)>
class EaseWith : public ActionEase {
 public:
  static EaseWith* create(ActionInterval* action) { return createAutoreleased<EaseWith>(action); }

 protected:
  float ease(float t) const override { return Curve(t); }
};

// An interval action eased by a power curve of a given rate; null for a null action.
template <float (*Curve)(float, float)>
class EaseWithRate : public EaseRateAction {
 public:
  static EaseWithRate* create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseWithRate>(action, rate);
  }

 protected:
  float ease(float t) const override { return Curve(t, rate_); }
};

using EaseIn = EaseWithRate<&EaseCurve::powerIn>;
using EaseOut = EaseWithRate<&EaseCurve::powerOut>;
using EaseSineIn = EaseWith<&EaseCurve::sineIn>;
using EaseSineOut = EaseWith<&EaseCurve::sineOut>;
using EaseSineInOut = EaseWith<&EaseCurve::sineInOut>;
using EaseExponentialIn = EaseWith<&EaseCurve::exponentialIn>;
using EaseExponentialOut = EaseWith<&EaseCurve::exponentialOut>;

}  // namespace engine
