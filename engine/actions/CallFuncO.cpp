// Calls a function with an object that the action keeps retained until it is destroyed.
#include "actions/CallFuncO.h"

namespace engine {

CallFuncO::~CallFuncO() { releaseAndClear(object_); }

CallFuncO* CallFuncO::create(std::function<void(RefObject*)> function, RefObject* object) {
  return createAutoreleased<CallFuncO>(std::move(function), object);
}

bool CallFuncO::init(std::function<void(RefObject*)> function, RefObject* object) {
  function_ = std::move(function);
  assignRetained(object_, object);
  return true;
}

void CallFuncO::execute() {
  if (!function_) return;
  // The call-back may drop the last other reference to the object.
  RefObject* object = object_;
  if (object) object->retain();
  function_(object);
  if (object) object->release();
}

}  // namespace engine
