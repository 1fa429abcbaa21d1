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
}

bool AutoreleasePool::contains(const RefObject* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
