// Layer registration with the touch and key dispatchers, tied to running.
#include "nodes/Layer.h"

#include "core/Director.h"

namespace engine {

// Keeps a layer's registration with the touch and key dispatchers in step with whether the layer
// runs. The enabling setters store their flag and go to a dispatcher only while the layer is
// running; otherwise onEnter applies the stored flags, and onExit takes the registrations back.
// Adding goes through the virtual registerWithTouchDispatcher, while removal covers both kinds of
// touch delegate, so an override may register as either.
Layer* Layer::create() {
  return createAutoreleased<Layer>();
}

bool Layer::init() {
  setContentSize(Director::shared().getWinSize());
  return true;
}

Layer::~Layer() {
  // A layer released while registered (never exited) must not stay in the dispatchers.
  Director& director = Director::shared();
  // Unlike the other methods, the destructor allows for a director that has no dispatcher to give.
  if (TouchDispatcher* touches = director.getTouchDispatcher()) {
    touches->removeDelegate(static_cast<StandardTouchDelegate*>(this));
    touches->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
  }
  if (KeypadDispatcher* keys = director.getKeypadDispatcher()) keys->removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
  TouchDispatcher* dispatcher = Director::shared().getTouchDispatcher();
  if (touchMode_ == TouchMode::OneByOne) {
    dispatcher->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
  } else {
    dispatcher->addStandardDelegate(this, touchPriority_);
  }
}

void Layer::unregisterWithTouchDispatcher() {
  TouchDispatcher* dispatcher = Director::shared().getTouchDispatcher();
  // Both kinds are removed because setTouchMode has already stored the new mode by now, so
  // touchMode_ can't tell which kind was added. The casts choose the base class; a plain `this`
  // would convert to either.
  dispatcher->removeDelegate(static_cast<StandardTouchDelegate*>(this));
  dispatcher->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
  if (touchMode_ == mode) return;
  touchMode_ = mode;
  refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  touchPriority_ = priority;
  refreshTouchRegistration();
}

void Layer::refreshTouchRegistration() {
  if (!touchEnabled_ || !isRunning()) return;
  // Removing first keeps the layer from being registered twice.
  unregisterWithTouchDispatcher();
  registerWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  if (!isRunning()) return;
  KeypadDispatcher* keys = Director::shared().getKeypadDispatcher();
  if (enabled)
    keys->addDelegate(this);
  else
    keys->removeDelegate(this);
}

void Layer::onEnter() {
  if (touchEnabled_) registerWithTouchDispatcher();
  Node::onEnter();
  if (keypadEnabled_) Director::shared().getKeypadDispatcher()->addDelegate(this);
}

void Layer::onExit() {
  if (touchEnabled_) unregisterWithTouchDispatcher();
  if (keypadEnabled_) Director::shared().getKeypadDispatcher()->removeDelegate(this);
  Node::onExit();
}

}  // namespace engine
