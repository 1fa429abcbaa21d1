// Reference counting and hand-over to the autorelease pool.
#include "RefObject.h"

#include <atomic>
#include <cassert>

#include "AutoreleasePool.h"
#include "ObjectArena.h"

namespace engine {

namespace {
// Objects are made on the HTTP worker thread too, so the count is atomic.
std::atomic<long> g_live{0};
}  // namespace

RefObject::RefObject() { g_live.fetch_add(1, std::memory_order_relaxed); }
RefObject::~RefObject() { g_live.fetch_sub(1, std::memory_order_relaxed); }

long RefObject::liveCount() { return g_live.load(std::memory_order_relaxed); }

void RefObject::retain() {
  assert(referenceCount_ > 0);
  ++referenceCount_;
}

void RefObject::release() {
  assert(referenceCount_ > 0);
  if (--referenceCount_ != 0) return;
  if (madeInArena_) {
    ObjectArena::destroy(this);
  } else {
    delete this;
  }
}

RefObject* RefObject::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace engine
