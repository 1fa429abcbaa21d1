// Menu item base: activation guarded by the enabled flag.
#include "nodes/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
  MenuItem* item = new MenuItem();
  if (item->initWithCallback(std::move(callback))) return static_cast<MenuItem*>(item->autorelease());
  delete item;
  return nullptr;
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(Callback callback) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The call-back may remove this item (or its whole menu): keep both alive until it returns, and
  // call a copy, since it may also replace the call-back.
  retain();
  Callback callback = callback_;
  callback(this);
  release();
}

}  // namespace engine
