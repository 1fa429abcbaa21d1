// Easing curves at their ends and midpoints, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "actions/EaseActions.h"

using engine::EaseCurve;

namespace {

struct CurveCase {
  std::string name;
  std::function<float(float)> curve;
  float atQuarter;
  float atHalf;
};

TEST(EaseCurve, EndsAreExactAndMidpointsMatchTheFormulas) {
  // ½ values: exponential in (2^-5 − 2^-10)/(1 − 2^-10) = 31/1023; out 1 − 31/1023 = 992/1023;
  // sine in 1 − cos(π/4); sine out sin(π/4); power in t^r; power out t^(1/r).
  // ¼ values: exponential in (2^-7.5 − 2^-10)/(1 − 2^-10) = 0.0045522; out (1 − 2^-2.5)/(1 − 2^-10) = 0.8240280;
  // in-out halves: ½·in(½) = 0.0151515 at ¼; sine in 1 − cos(π/8); sine out sin(π/8);
  // sine in-out (1 − cos(π/4))/2; power in-out ½·(½)^r at ¼.
  const CurveCase cases[] = {
      {"exponentialIn", EaseCurve::exponentialIn, 0.0045522f, 31.0f / 1023.0f},
      {"exponentialOut", EaseCurve::exponentialOut, 0.8240280f, 992.0f / 1023.0f},
      {"exponentialInOut", EaseCurve::exponentialInOut, 0.0151515f, 0.5f},
      {"sineIn", EaseCurve::sineIn, 0.0761205f, 0.2928932f},
      {"sineOut", EaseCurve::sineOut, 0.3826834f, 0.7071068f},
      {"sineInOut", EaseCurve::sineInOut, 0.1464466f, 0.5f},
      {"powerIn 2", [](float t) { return EaseCurve::powerIn(t, 2); }, 0.0625f, 0.25f},
      {"powerIn 5", [](float t) { return EaseCurve::powerIn(t, 5); }, 0.0009766f, 0.03125f},
      {"powerOut 2", [](float t) { return EaseCurve::powerOut(t, 2); }, 0.5f, 0.7071068f},
      {"powerOut 3", [](float t) { return EaseCurve::powerOut(t, 3); }, 0.6299605f, 0.7937005f},
      {"powerInOut 2", [](float t) { return EaseCurve::powerInOut(t, 2); }, 0.125f, 0.5f},
      {"powerInOut 3", [](float t) { return EaseCurve::powerInOut(t, 3); }, 0.0625f, 0.5f},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.curve(0.0f), 0.0f);
    EXPECT_EQ(c.curve(1.0f), 1.0f);
    EXPECT_NEAR(c.curve(0.25f), c.atQuarter, 2e-6f);
    EXPECT_NEAR(c.curve(0.5f), c.atHalf, 2e-6f);
    // Out-of-range and NaN progress stay in [0, 1].
    EXPECT_EQ(c.curve(-0.5f), 0.0f);
    EXPECT_EQ(c.curve(1.5f), 1.0f);
    EXPECT_EQ(c.curve(NAN), 0.0f);
  }
}

}  // namespace
