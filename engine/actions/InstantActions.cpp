// Instant actions.
#include "actions/InstantActions.h"

#include "nodes/Node.h"

namespace engine {

// Fires an action once per start: step and update both lead to the same guarded update, which
// calls the subclass's execute(). Starting again clears the guard, so a restarted action can fire
// again. The time passed in is ignored.
void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  fired_ = false;
}

void ActionInstant::step(float) {
  update(1.0f);
}

void ActionInstant::update(float) {
  if (fired_) return;
  // Set before execute(), so an update made from inside the call-back cannot fire the action
  // twice. It is set even without a target, in which case the action is done without having
  // executed.
  fired_ = true;
  // Retained across the call: the call-back may remove the node and with it this action.
  retain();
  if (target_) execute();
  // This may destroy the action, so no member may be touched after it.
  release();
}

CallFunc* CallFunc::create(std::function<void()> function) {
  return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
  function_ = std::move(function);
  return true;
}

void CallFunc::execute() {
  // Calling an empty std::function would throw std::bad_function_call.
  if (function_) function_();
}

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

CallFuncO::~CallFuncO() {
  releaseAndClear(object_);
}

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
  // The local pointer makes the later release match this retain, even if object_ changes during
  // the call.
  if (object) object->retain();
  function_(object);
  if (object) object->release();
}

Show* Show::create() {
  return createAutoreleased<Show>();
}

void Show::execute() {
  target_->setVisible(true);
}

RemoveSelf* RemoveSelf::create() {
  return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::execute() {
  target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
