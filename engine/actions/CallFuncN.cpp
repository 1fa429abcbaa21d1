// Calls a function with the node the action runs on.
#include "actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
  function_ = std::move(function);
  return true;
}

void CallFuncN::execute() {
  if (function_) function_(target_);
}

}  // namespace engine
