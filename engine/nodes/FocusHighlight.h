// The light over a menu item that the keyboard has focused (a bright frame with a soft fill) or that the
// pointer is over (the soft fill alone). Drawn by the engine itself, so every menu has it.
#pragma once
#include "nodes/Node.h"

namespace engine {

class LayerColor;

class FocusHighlight : public Node {
 public:
  // Fits a box of size (the item's content size) drawn at scale (the item's, so the frame keeps its
  // thickness on screen).
  static FocusHighlight* create(const Size& size, float scale);
  bool initWithSize(const Size& size, float scale);
  void show(bool framed, bool lit);

 private:
  LayerColor* fill_ = nullptr;
  // A dark rim under bright bars, so the frame reads on light panels and dark skies alike.
  LayerColor* rims_[4] = {nullptr, nullptr, nullptr, nullptr};
  LayerColor* bars_[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace engine
