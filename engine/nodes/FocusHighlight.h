// The light over a menu item that the keyboard has focused (a bright frame with a soft light) or that the
// pointer is over (the soft light alone). The light is the item's own picture added over it, so it has the
// button's shape; an item without a picture gets a soft box. Drawn by the engine itself, so every menu
// has it.
#pragma once
#include "nodes/Node.h"

namespace engine {

class LayerColor;
class Sprite;

class FocusHighlight : public Node {
 public:
  // Fits a box of size (the item's content size) drawn at scale (the item's, so the frame keeps its
  // thickness on screen).
  static FocusHighlight* create(const Size& size, float scale);
  bool initWithSize(const Size& size, float scale);
  // shape: the item's picture now (null: the box), a node of the same item as this highlight.
  void show(bool framed, bool lit, Sprite* shape);

 private:
  void lightShape(Sprite* shape);

  LayerColor* fill_ = nullptr;
  Sprite* light_ = nullptr;  // a child: the copy of the item's picture
  // A dark rim under bright bars, so the frame reads on light panels and dark skies alike.
  LayerColor* rims_[4] = {nullptr, nullptr, nullptr, nullptr};
  LayerColor* bars_[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace engine
