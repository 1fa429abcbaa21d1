// Places rectangles on one texture without overlap (shelves, tallest first), with padding between them.
#pragma once
#include <string>
#include <vector>

namespace content {

struct PackItem {
  int width = 0;
  int height = 0;
  int x = 0;  // filled in by pack
  int y = 0;
};

class SheetPacker {
 public:
  static constexpr int kPadding = 2;
  static constexpr int kMaxSide = 4096;
  // Places every item; the sheet size goes to width and height. False when they cannot fit in
  // kMaxSide x kMaxSide. Same input, same placement.
  static bool pack(std::vector<PackItem>* items, int* width, int* height);
};

}  // namespace content
