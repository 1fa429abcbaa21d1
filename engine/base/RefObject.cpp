// Reference counting and hand-over to the autorelease pool.
#include "RefObject.h"

#include <cassert>

#include "AutoreleasePool.h"

namespace engine {

RefObject::RefObject() = default;
RefObject::~RefObject() = default;

void RefObject::retain() {
  assert(referenceCount_ > 0);
  ++referenceCount_;
}

void RefObject::release() {
  assert(referenceCount_ > 0);
  if (--referenceCount_ == 0) delete this;
}

RefObject* RefObject::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

}  // namespace engine
