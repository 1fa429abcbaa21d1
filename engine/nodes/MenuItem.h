// A pressable item of a Menu: enabled state, selection while pressed, and a call-back on activation.
#pragma once
#include <functional>

#include "nodes/Node.h"

namespace engine {

class FocusHighlight;
class Sprite;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(RefObject* sender)>;

  static MenuItem* create(Callback callback = nullptr);
  bool init() override;
  bool initWithCallback(Callback callback);

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Calls the call-back with this item as the sender, when enabled.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The item's area in its parent's space.
  Rect rect() const { return boundingBox(); }

  // Keyboard focus (a framed highlight) and the pointer over it (a light); neither presses it.
  void setFocused(bool focused);
  bool isFocused() const { return focused_; }
  void setHovered(bool hovered);
  bool isHovered() const { return hovered_; }
  // The picture the highlight takes its shape from (null: a box around the item).
  virtual Sprite* highlightShape() const { return nullptr; }

 private:
  void updateHighlight();

  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
  bool focused_ = false;
  bool hovered_ = false;
  FocusHighlight* highlight_ = nullptr;  // a child, made on first need
};

}  // namespace engine
