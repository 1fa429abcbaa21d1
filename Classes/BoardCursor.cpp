// The board cursor: a picture of our own ("Game/KeyCursor.png") kept over the cell it stands on.
#include "BoardCursor.h"

#include <algorithm>

#include "GameData.h"
#include "ResolutionHelper.h"
#include "core/Director.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {
// Moves a picture from cell to cell of the board and gives the world point at the centre of its
// cell. The cell is kept as column and row, and the point is worked out afresh through the board
// that board_ returns at that moment. Moving and showing both end in place, which puts the picture
// there.
float cellSize() {
  return ResolutionHelper::cellSizeFor(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType());
}
}  // namespace

BoardCursor* BoardCursor::create(std::function<Node*()> board, std::function<bool()> available) {
  return createInitialised<BoardCursor>(&BoardCursor::initWithBoard, std::move(board), std::move(available));
}

bool BoardCursor::initWithBoard(std::function<Node*()> board, std::function<bool()> available) {
  if (!Node::init()) return false;
  board_ = std::move(board);
  available_ = std::move(available);
  frame_ = Sprite::createWithSpriteFrameName("Game/KeyCursor.png");
  if (!frame_) return false;
  frame_->setAnchorPoint(Point(0.5f, 0.5f));
  // A little larger than a cell, so the corners sit outside the cat.
  const float width = frame_->getContentSize().width;
  // With a cell of 50 and a picture 100 wide the scale is 54 / 100 = 0.54; a width of 0 would
  // divide by zero.
  if (width > 0) frame_->setScale(cellSize() * 1.08f / width);
  addChild(frame_);
  setVisible(false);
  return true;
}

bool BoardCursor::keyCursorAvailable() const {
  return board_ && board_() && available_ && available_();
}

void BoardCursor::keyCursorMove(int dx, int dy) {
  // Stops at the edge without wrapping: from column 0, a dx of -1 stays at 0.
  column_ = std::clamp(column_ + dx, 0, GameData::kBoardSize - 1);
  row_ = std::clamp(row_ + dy, 0, GameData::kBoardSize - 1);
  place();
}

void BoardCursor::keyCursorShow(bool shown) {
  shown_ = shown;
  setVisible(shown);
  if (shown) place();
}

Point BoardCursor::keyCursorPoint() const {
  Node* board = board_ ? board_() : nullptr;
  const float cell = cellSize();
  // The half cell leads to the centre: column 4 with a cell of 40 gives x = 4.5 * 40 = 180.
  const Point local((column_ + 0.5f) * cell, (row_ + 0.5f) * cell);
  return board ? board->convertToWorldSpace(local) : local;
}

void BoardCursor::place() {
  // The frame is a little larger than a cell: over an edge cell it moves in by the overhang (and a
  // point more), so the screen's edge never cuts it.
  Point world = keyCursorPoint();
  const Size win = Director::shared().getWinSize();
  const float half = frame_->getContentSize().width * frame_->getScale() / 2 + 1;
  if (win.width > 2 * half) world.x = std::clamp(world.x, half, win.width - half);
  if (win.height > 2 * half) world.y = std::clamp(world.y, half, win.height - half);
  frame_->setPosition(getParent() ? convertToNodeSpace(world) : world);
}
