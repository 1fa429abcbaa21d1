// Ordered object list.
#include "RefArray.h"

#include <algorithm>

namespace engine {

// Keeps an ordered vector of object pointers and owns one reference per slot, so an object added
// twice is retained twice. Additions retain before storing, and removals take the pointer out
// before releasing it, because a release may run a destructor that reaches back into this array.
// Null is refused on the way in, so slots hold real objects.
RefArray::~RefArray() {
  removeAllObjects();
}

RefArray* RefArray::create() {
  return autoreleased(new RefArray());
}

RefArray* RefArray::createWithCapacity(size_t capacity) {
  RefArray* a = create();
  a->items_.reserve(capacity);
  return a;
}

RefArray* RefArray::createWithArray(const RefArray* other) {
  RefArray* a = create();
  a->addObjectsFromArray(other);
  return a;
}

RefObject* RefArray::objectAtIndex(size_t index) const {
  return index < items_.size() ? items_[index] : nullptr;
}
RefObject* RefArray::lastObject() const {
  return items_.empty() ? nullptr : items_.back();
}

bool RefArray::containsObject(const RefObject* object) const {
  return indexOfObject(object) >= 0;
}

long RefArray::indexOfObject(const RefObject* object) const {
  auto it = std::find(items_.begin(), items_.end(), object);
  return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void RefArray::addObject(RefObject* object) {
  if (!object) return;
  object->retain();
  items_.push_back(object);
}

void RefArray::addObjectsFromArray(const RefArray* other) {
  if (!other || other == this) {
    if (other == this) {
      // addObject grows items_, which would invalidate a loop over it, so the loop runs over a
      // copy: [a, b] becomes [a, b, a, b].
      std::vector<RefObject*> copy = items_;
      for (RefObject* o : copy) addObject(o);
    }
    return;
  }
  for (RefObject* o : other->items_) addObject(o);
}

void RefArray::insertObject(RefObject* object, size_t index) {
  if (!object) return;
  object->retain();
  if (index >= items_.size()) {
    items_.push_back(object);
  } else {
    items_.insert(items_.begin() + static_cast<long>(index), object);
  }
}

void RefArray::removeObject(RefObject* object) {
  long i = indexOfObject(object);
  if (i >= 0) removeObjectAtIndex(static_cast<size_t>(i));
}

void RefArray::removeObjectAtIndex(size_t index) {
  if (index >= items_.size()) return;
  RefObject* o = items_[index];
  items_.erase(items_.begin() + static_cast<long>(index));
  o->release();
}

void RefArray::removeLastObject() {
  if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void RefArray::removeAllObjects() {
  std::vector<RefObject*> old;
  // The array is already empty when the first destructor runs, and objects added meanwhile are not
  // lost.
  old.swap(items_);
  for (RefObject* o : old) o->release();
}

void RefArray::replaceObjectAtIndex(size_t index, RefObject* object) {
  if (index >= items_.size() || !object) return;
  // Retaining first keeps the object alive when it replaces itself and the slot held its last
  // reference.
  object->retain();
  RefObject* old = items_[index];
  items_[index] = object;
  old->release();
}

}  // namespace engine
