// An ordered list of objects; retains what it holds.
#pragma once
#include <cstddef>
#include <vector>

#include "RefObject.h"

namespace engine {

class RefArray : public RefObject {
 public:
  RefArray() = default;
  ~RefArray() override;

  static RefArray* create();
  static RefArray* createWithCapacity(size_t capacity);
  static RefArray* createWithArray(const RefArray* other);

  size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Null when the index is out of range.
  RefObject* objectAtIndex(size_t index) const;
  RefObject* lastObject() const;
  bool containsObject(const RefObject* object) const;
  // Index of the object (pointer identity), or -1.
  long indexOfObject(const RefObject* object) const;

  // Null objects are ignored.
  void addObject(RefObject* object);
  void addObjectsFromArray(const RefArray* other);
  // An index past the end appends.
  void insertObject(RefObject* object, size_t index);
  // Removes the first occurrence.
  void removeObject(RefObject* object);
  void removeObjectAtIndex(size_t index);
  void removeLastObject();
  void removeAllObjects();
  void replaceObjectAtIndex(size_t index, RefObject* object);
  void reserve(size_t capacity) { items_.reserve(capacity); }

  std::vector<RefObject*>::const_iterator begin() const { return items_.begin(); }
  std::vector<RefObject*>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<RefObject*> items_;
};

}  // namespace engine
