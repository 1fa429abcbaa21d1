// Holds the references handed over by autorelease(); the director drains it at the end of every frame.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class RefObject;

class AutoreleasePool {
 public:
  // The pool of the main thread (the only one; all game code runs there).
  static AutoreleasePool& current();

  void addObject(RefObject* object);
  // Releases every held reference once. Objects autoreleased while draining are held for the next drain.
  void drain();
  size_t size() const { return objects_.size(); }
  bool contains(const RefObject* object) const;

 private:
  // Storage up to this many references is always kept from one drain to the next.
  static constexpr size_t kKeptCapacity = 1024;
  std::vector<RefObject*> objects_;
};

}  // namespace engine
