// Drains the autorelease pool after every test, as the frame loop would, so nothing outlives its test.
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"

namespace {

class PoolDrain : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::current().drain(); }
};

[[maybe_unused]] const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new PoolDrain);
  return true;
}();

}  // namespace
