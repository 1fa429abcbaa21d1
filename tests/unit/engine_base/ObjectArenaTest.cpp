// Objects made side by side in an arena: their lifetimes, their blocks and their alignment.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Probe.h"
#include "base/AutoreleasePool.h"
#include "base/ObjectArena.h"
#include "base/RefString.h"

using namespace engine;

namespace {

// A member as strictly aligned as anything the platform has.
struct Wide : RefObject {
  std::max_align_t value{};
};

}  // namespace

// Objects made in an arena live exactly as long as their references, across blocks, and outlive the
// arena itself; the blocks go with the last of them (the sanitizer build sees any that stays).
TEST(ObjectArena, ObjectsDieWithTheirLastReferenceAndOutliveTheArena) {
  std::vector<Probe*> kept;
  {
    ObjectArena arena(ObjectArena::kMinBlockSize);
    for (int i = 0; i < 200; ++i) {
      Probe* p = arena.make<Probe>();
      if (i % 50 == 0) {
        kept.push_back(p);
      } else {
        p->autorelease();
      }
    }
    RefString* text = arena.make<RefString>("a text longer than the short-string buffer");
    text->autorelease();
    EXPECT_EQ(text->getString(), "a text longer than the short-string buffer");
    EXPECT_EQ(Probe::alive, 200);
  }
  AutoreleasePool::current().drain();
  EXPECT_EQ(Probe::alive, 4);
  for (Probe* p : kept) {
    p->retain();
    p->release();
    p->release();
  }
  EXPECT_EQ(Probe::alive, 0);
}

TEST(ObjectArena, EveryObjectIsAlignedForAnyMember) {
  ObjectArena arena(ObjectArena::kMinBlockSize);
  for (int i = 0; i < 40; ++i) {
    RefObject* small = arena.make<Probe>();
    Wide* wide = arena.make<Wide>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&wide->value) % alignof(std::max_align_t), 0u) << i;
    small->release();
    wide->release();
  }
}
