// What the magic-star panel reports to the scene that opened it.
#pragma once
#include "StarData.h"
#include "base/Geometry.h"

class MagicStarLayerDelegate {
 public:
  virtual ~MagicStarLayerDelegate();
  // The panel has slid out and is being removed.
  virtual void magicStarLayerDidDismiss() {}
  // A touch outside the panel (world coordinates) while a colour is picked.
  virtual void magicStarLayerTouch(const engine::Point& location, StarValue value) {
    (void)location;
    (void)value;
  }
};
