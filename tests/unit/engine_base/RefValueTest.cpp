// The boxed values: each kind holds its value at its own precision and is a class of its own, since
// readers of property lists, settings and archives tell the kinds apart by their class.
#include <gtest/gtest.h>

#include <climits>

#include "base/AutoreleasePool.h"
#include "base/RefBool.h"
#include "base/RefDouble.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"

using namespace engine;

namespace {

// The kinds a value can be taken for, in the order bool, int, float, double.
std::vector<bool> kindsOf(RefObject* value) {
  return {dynamic_cast<RefBool*>(value) != nullptr, dynamic_cast<RefInteger*>(value) != nullptr,
          dynamic_cast<RefFloat*>(value) != nullptr, dynamic_cast<RefDouble*>(value) != nullptr};
}

}  // namespace

TEST(RefValue, EachKindKeepsItsValueAndIsOnlyItself) {
  RefBool* yes = RefBool::create(true);
  RefInteger* lowest = RefInteger::create(INT_MIN);
  RefFloat* half = RefFloat::create(0.5f);
  RefDouble* tenth = RefDouble::create(0.1);
  EXPECT_TRUE(yes->getValue());
  EXPECT_EQ(lowest->getValue(), INT_MIN);
  EXPECT_EQ(half->getValue(), 0.5f);
  EXPECT_EQ(tenth->getValue(), 0.1);  // a double's precision, not a float's

  EXPECT_EQ(kindsOf(yes), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(kindsOf(lowest), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(kindsOf(half), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(kindsOf(tenth), (std::vector<bool>{false, false, false, true}));

  yes->setValue(false);
  lowest->setValue(INT_MAX);
  half->setValue(-3.25f);
  tenth->setValue(1e300);
  EXPECT_FALSE(yes->getValue());
  EXPECT_EQ(lowest->getValue(), INT_MAX);
  EXPECT_EQ(half->getValue(), -3.25f);
  EXPECT_EQ(tenth->getValue(), 1e300);
  // Made autoreleased, like every create.
  EXPECT_EQ(tenth->getReferenceCount(), 1u);
  AutoreleasePool::current().drain();
}
