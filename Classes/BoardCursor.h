// The keyboard's cursor over the board: a frame around one cell that the arrows move; a press is a
// touch at the cell's centre, so the board takes it exactly as a finger's.
#pragma once
#include <functional>

#include "core/KeyCursorDelegate.h"
#include "nodes/Node.h"

namespace engine {
class Sprite;
}

class BoardCursor : public engine::Node, public engine::KeyCursorDelegate {
 public:
  // board: the board view now (it is replaced each stage); available: whether keys may reach it.
  static BoardCursor* create(std::function<engine::Node*()> board, std::function<bool()> available);
  bool initWithBoard(std::function<engine::Node*()> board, std::function<bool()> available);

  bool keyCursorAvailable() const override;
  void keyCursorMove(int dx, int dy) override;
  void keyCursorShow(bool shown) override;
  bool keyCursorShown() const override { return shown_; }
  engine::Point keyCursorPoint() const override;

  int getColumn() const { return column_; }
  int getRow() const { return row_; }

 private:
  void place();

  std::function<engine::Node*()> board_;
  std::function<bool()> available_;
  engine::Sprite* frame_ = nullptr;
  // The middle of the board, where the eye starts.
  int column_ = 4;
  int row_ = 5;
  bool shown_ = false;
};
