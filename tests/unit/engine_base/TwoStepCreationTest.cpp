// Two-step creation: an object whose initialiser succeeds goes to the autorelease pool, one whose
// initialiser fails is deleted at once and gives null; the arguments reach the initialiser as given.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "Probe.h"
#include "base/AutoreleasePool.h"
#include "base/RefObject.h"

using namespace engine;

namespace {

// Initialisers succeed for a positive count; one also needs an owned value, so that a lost move fails it.
struct Counter : Probe {
  bool init(int n) {
    count = n;
    return n > 0;
  }
  bool initWithOwned(std::unique_ptr<int> value, int n) {
    if (!value) return false;
    owned = std::move(value);
    return init(n);
  }
  int count = 0;
  std::unique_ptr<int> owned;
};

// Created through an initialiser that its base class declares.
struct DerivedCounter : Counter {};

struct Case {
  const char* name;
  std::function<Counter*()> create;
};

}  // namespace

TEST(TwoStepCreation, KeepsWhatInitialisesUntilTheDrain) {
  const Case cases[] = {
      {"init", [] { return createAutoreleased<Counter>(3); }},
      {"named initialiser",
       [] { return createInitialised<Counter>(&Counter::initWithOwned, std::make_unique<int>(7), 3); }},
      {"initialiser of the base class",
       [] { return createInitialised<DerivedCounter>(&Counter::initWithOwned, std::make_unique<int>(7), 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoreleasePool::current().drain();
    Counter* counter = c.create();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, 3);
    // The caller's reference is the pool's: the object lives to the drain and no longer.
    EXPECT_EQ(counter->getReferenceCount(), 1u);
    EXPECT_EQ(Probe::alive, 1);
    AutoreleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 0);
  }
}

TEST(TwoStepCreation, DeletesWhatFailsToInitialiseAtOnce) {
  const Case cases[] = {
      {"init", [] { return createAutoreleased<Counter>(0); }},
      {"named initialiser",
       [] { return createInitialised<Counter>(&Counter::initWithOwned, std::make_unique<int>(7), -1); }},
      {"named initialiser without its value",
       [] { return createInitialised<Counter>(&Counter::initWithOwned, nullptr, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoreleasePool::current().drain();
    EXPECT_EQ(c.create(), nullptr);
    EXPECT_EQ(Probe::alive, 0);  // deleted, not left to the pool
  }
}
