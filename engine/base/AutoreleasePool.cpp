// The main thread's autorelease pool.
#include "AutoreleasePool.h"

#include <algorithm>

#include "RefObject.h"

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::addObject(RefObject* object) {
  if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
  std::vector<RefObject*> draining;
  draining.swap(objects_);
  for (RefObject* object : draining) object->release();
  // The storage serves the next frame rather than being freed and grown again every frame; storage
  // far larger than this frame needed (after a one-off burst) is let go.
  const size_t drained = draining.size();
  if (objects_.empty() && (draining.capacity() <= kKeptCapacity || drained >= draining.capacity() / 8)) {
    draining.clear();
    objects_.swap(draining);
  }
}

bool AutoreleasePool::contains(const RefObject* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
