// Reference-counted base of nearly every engine and game object.
#pragma once

namespace engine {

class ObjectArena;

// A new object starts with one reference, owned by whoever called `new`. `create` functions
// call autorelease() on it, so it is released when the frame's pool drains unless retained.
class RefObject {
 public:
  RefObject();
  virtual ~RefObject();
  RefObject(const RefObject&) = delete;
  RefObject& operator=(const RefObject&) = delete;

  void retain();
  // Deletes the object when the last reference goes.
  void release();
  // Hands one reference to the current autorelease pool; returns this for chaining.
  RefObject* autorelease();
  unsigned int getReferenceCount() const { return referenceCount_; }
  // Objects alive in the process right now, for leak checks in tests and soaks.
  static long liveCount();

 private:
  friend class ObjectArena;
  unsigned int referenceCount_ = 1;
  // Made by an ObjectArena, which then ends it (fits in the padding after the count).
  bool madeInArena_ = false;
};

// Helpers for owners: retain the new value before releasing the old one (safe for self-assignment).
template <typename T>
inline void assignRetained(T*& slot, T* value) {
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}
template <typename T>
inline void releaseAndClear(T*& slot) {
  if (slot) slot->release();
  slot = nullptr;
}

// Removes a key's entry from a map that holds retained objects, then releases the object: last,
// since its destructor may reach back into the map's owner.
template <typename Map, typename Key>
void eraseAndRelease(Map& map, const Key& key) {
  auto found = map.find(key);
  if (found == map.end()) return;
  RefObject* object = found->second;
  map.erase(found);
  object->release();
}

// Hands a new object's first reference to the current autorelease pool; returns it with its own type.
template <typename T>
T* autoreleased(T* object) {
  object->autorelease();
  return object;
}

// The end of two-step construction: an initialised object is autoreleased, any other deleted (null).
template <typename T>
T* keepIfInitialised(T* object, bool initialised) {
  if (initialised) return autoreleased(object);
  delete object;
  return nullptr;
}

// Two-step construction: allocate, then init(args...).
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  return keepIfInitialised(object, object->init(static_cast<Args&&>(args)...));
}

// The same with a named initialiser: createInitialised<Menu>(&Menu::initWithItems, items). An
// overloaded initialiser is named through a variable of the one signature wanted.
template <typename T, typename Initialiser, typename... Args>
T* createInitialised(Initialiser initialise, Args&&... args) {
  T* object = new T();
  return keepIfInitialised(object, (object->*initialise)(static_cast<Args&&>(args)...));
}

}  // namespace engine
