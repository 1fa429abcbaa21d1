// Makes reference-counted objects side by side in shared blocks, for trees built at once (a parsed text).
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "RefObject.h"

namespace engine {

// An object made here behaves as one made with `new`: it starts with one reference and dies with its
// last release(). Its memory is a slice of a block, which is freed when every object in it has died
// and the arena has moved on, so a tree of thousands of objects costs a few allocations. An object
// kept longer keeps its block (at most kMaxBlockSize) alive. Objects made here must die only through
// release(), never by delete; like every RefObject they belong to one thread.
class ObjectArena {
 public:
  static constexpr size_t kMinBlockSize = 256;
  static constexpr size_t kMaxBlockSize = 64 * 1024;

  // Blocks of about this size (clamped to the limits above).
  explicit ObjectArena(size_t blockSize = kMaxBlockSize);
  // Lets go of the current block; blocks live on while objects in them do.
  ~ObjectArena();
  ObjectArena(const ObjectArena&) = delete;
  ObjectArena& operator=(const ObjectArena&) = delete;

  template <typename T, typename... Args>
  T* make(Args&&... args) {
    static_assert(std::is_base_of<RefObject, T>::value, "only reference-counted objects");
    static_assert(alignof(T) <= kAlignment, "over-aligned objects are not supported");
    void* place = allocate(sizeof(T));
    // No block to be had: the object comes from the heap like any other, and fails as any other does.
    if (!place) return new T(std::forward<Args>(args)...);
    T* object = new (place) T(std::forward<Args>(args)...);
    adopt(object);
    return object;
  }

  // For RefObject::release(): ends an object made here whose last reference went.
  static void destroy(RefObject* object);

 private:
  struct Block;
  static constexpr size_t kAlignment = alignof(std::max_align_t);

  void* allocate(size_t size);
  void adopt(RefObject* object);
  void retireCurrent();

  size_t blockSize_;
  Block* current_ = nullptr;
};

}  // namespace engine
