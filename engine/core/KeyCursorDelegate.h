// A cursor that keys move over a grid (the game's board) and whose press is a touch at its place.
#pragma once
#include "base/Geometry.h"

namespace engine {

class KeyCursorDelegate {
 public:
  virtual ~KeyCursorDelegate() = default;
  // Whether keys may use the cursor now (what it moves over is there and nothing modal covers it).
  virtual bool keyCursorAvailable() const = 0;
  // Moves by whole cells, within the grid.
  virtual void keyCursorMove(int dx, int dy) = 0;
  virtual void keyCursorShow(bool shown) = 0;
  virtual bool keyCursorShown() const = 0;
  // Where a press touches, in world points.
  virtual Point keyCursorPoint() const = 0;
};

}  // namespace engine
