// The five views and the value type of ZVNumber, from texts, from each kind of value, and through the setters.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "ZVNumber.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"

using namespace zorviks;

namespace {

// Compares what a number gives as bool, int, float, double and int64, together with its recorded
// type, against tables of expected values. One helper checks all six fields, first for numbers
// read from text, then for numbers made from typed values, then for one number changed through its
// setters. The views need not agree with each other, because the result depends on how the number
// was made and not just on its value. The expected rows therefore spell out every view, including
// those that look odd side by side.
struct Views {
  int type;
  bool b;
  int i;
  float f;
  double d;
  int64_t i64;
};

// The label is printed on a mismatch, since the line number alone does not tell which row of a
// table failed.
void expectViews(const ZVNumber* n, const Views& v, const std::string& what) {
  EXPECT_EQ(n->valueType(), v.type) << what;
  EXPECT_EQ(n->boolValue(), v.b) << what;
  EXPECT_EQ(n->intValue(), v.i) << what;
  EXPECT_EQ(n->floatValue(), v.f) << what;
  EXPECT_EQ(n->doubleValue(), v.d) << what;
  EXPECT_EQ(n->int64Value(), v.i64) << what;
}

class Number : public ::testing::Test {
 protected:
  void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

}  // namespace

TEST_F(Number, ViewsAndTypeOfTexts) {
  // A decimal is typed float when its float is not below it: 0.1f lies slightly above 0.1, while
  // 0.7f lies below 0.7, which stays double. The bool view of "0.0" is true but that of "0" is
  // false. For "1e3" the int view is 1000 and the int64 view 1. An int view out of range stops at
  // INT_MAX or INT_MIN.
  const std::pair<const char*, Views> cases[] = {
      {"12", {ZVNumber::kInt, true, 12, 12.0f, 12.0, 12}},
      {"3000000000", {ZVNumber::kInt64, true, INT_MAX, 3e9f, 3e9, 3000000000LL}},
      {"0.5", {ZVNumber::kFloat, true, 0, 0.5f, 0.5, 0}},
      {"0.7", {ZVNumber::kDouble, true, 0, 0.7f, 0.7, 0}},
      {"0.1", {ZVNumber::kFloat, true, 0, 0.1f, 0.1, 0}},
      {"1e3", {ZVNumber::kDouble, true, 1000, 1000.0f, 1000.0, 1}},
      {"1.5e3", {ZVNumber::kFloat, true, 1, 1500.0f, 1500.0, 1}},
      {"0.0", {ZVNumber::kFloat, true, 0, 0.0f, 0.0, 0}},
      {"2147483648", {ZVNumber::kInt64, true, INT_MAX, 2147483648.0f, 2147483648.0, 2147483648LL}},
      {"-2147483648", {ZVNumber::kInt, true, INT_MIN, -2147483648.0f, -2147483648.0, -2147483648LL}},
      {"2147483647", {ZVNumber::kInt, true, INT_MAX, 2147483647.0f, 2147483647.0, 2147483647LL}},
      {"0", {ZVNumber::kInt, false, 0, 0.0f, 0.0, 0}},
      {"-1e400", {ZVNumber::kDouble, true, INT_MIN, -HUGE_VALF, -HUGE_VAL, -1}},
      {"true", {ZVNumber::kBool, true, 0, 0.0f, 0.0, 0}},
      {"false", {ZVNumber::kBool, false, 0, 0.0f, 0.0, 0}},
      {"", {ZVNumber::kInt, false, 0, 0.0f, 0.0, 0}},
  };
  for (const auto& c : cases) expectViews(ZVNumber::create(engine::RefString::create(c.first)), c.second, c.first);
  // The cast picks the overload for RefString; a bare nullptr would also fit the one for C
  // strings.
  expectViews(ZVNumber::create(static_cast<const engine::RefString*>(nullptr)), {ZVNumber::kInt, false, 0, 0, 0, 0},
              "null text");
}

// A decimal beyond the float range would otherwise be typed float and written as "inf".
TEST_F(Number, DecimalBeyondFloatRangeStaysDouble) {
  ZVNumber* n = ZVNumber::create("1.5e300");
  EXPECT_EQ(n->valueType(), ZVNumber::kDouble);
  EXPECT_EQ(n->doubleValue(), 1.5e300);
}

// Fractions are cut toward zero, so -2.75 gives -2. An int64 too large for int keeps its low 32
// bits: 3000000000 - 4294967296 = -1294967296, whereas the same number read from text gives
// INT_MAX.
TEST_F(Number, ViewsOfEachKindOfValue) {
  expectViews(ZVNumber::create(), {ZVNumber::kInt, false, 0, 0, 0, 0}, "nothing");
  expectViews(ZVNumber::create(true), {ZVNumber::kBool, true, 1, 1.0f, 1.0, 1}, "bool");
  expectViews(ZVNumber::create(-7), {ZVNumber::kInt, true, -7, -7.0f, -7.0, -7}, "int");
  expectViews(ZVNumber::create(-2.75f), {ZVNumber::kFloat, true, -2, -2.75f, -2.75, -2}, "float");
  expectViews(ZVNumber::create(2.9), {ZVNumber::kDouble, true, 2, 2.9f, 2.9, 2}, "double");
  expectViews(ZVNumber::create(static_cast<int64_t>(3000000000LL)),
              {ZVNumber::kInt64, true, -1294967296, 3e9f, 3e9, 3000000000LL}, "int64");
  // Out-of-range truncations saturate instead of overflowing.
  EXPECT_EQ(ZVNumber::create(1e20)->intValue(), INT_MAX);
  EXPECT_EQ(ZVNumber::create(-1e30f)->int64Value(), INT64_MIN);
}

TEST_F(Number, SettersLeaveTheInt64ViewAloneExceptTheirOwn) {
  // The int64 view starts at 99 and must still be 99 after the double, bool, int and float
  // setters. After those calls, code that reads int64Value gets the old number.
  ZVNumber* n = ZVNumber::create(static_cast<int64_t>(99));
  n->setValue(0.25);
  expectViews(n, {ZVNumber::kDouble, true, 0, 0.25f, 0.25, 99}, "double");
  n->setValue(false);
  expectViews(n, {ZVNumber::kBool, false, 0, 0.0f, 0.0, 99}, "bool");
  n->setValue(5);
  expectViews(n, {ZVNumber::kInt, true, 5, 5.0f, 5.0, 99}, "int");
  n->setValue(1.5f);
  expectViews(n, {ZVNumber::kFloat, true, 1, 1.5f, 1.5, 99}, "float");
  // Sets all views, the int64 one included. The number is -(2^32 + 1), whose low 32 bits are -1 as
  // an int.
  n->setValue(static_cast<int64_t>(-4294967297LL));
  expectViews(n, {ZVNumber::kInt64, true, -1, -4294967297.0f, -4294967297.0, -4294967297LL}, "int64");
}
