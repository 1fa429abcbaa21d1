// Menu item base: activation guarded by the enabled flag.
#include "nodes/MenuItem.h"

#include "nodes/FocusHighlight.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
  return createInitialised<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::init() {
  return initWithCallback(nullptr);
}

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

void MenuItem::setFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  updateHighlight();
}

void MenuItem::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  updateHighlight();
}

void MenuItem::updateHighlight() {
  if (!highlight_ && !focused_ && !hovered_) return;
  if (!highlight_) {
    // Above the item's own pictures; the item's scale is undone so the frame is as thick on every item.
    highlight_ = FocusHighlight::create(getContentSize(), getScale());
    if (!highlight_) return;
    addChild(highlight_, 1000);
  }
  highlight_->show(focused_, hovered_, highlightShape());
}

}  // namespace engine
