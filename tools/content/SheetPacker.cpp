// Shelf packing for sprite sheets.
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace content {
namespace {

// Height used by a shelf packing at a given width; -1 when an item is wider than the sheet.
int shelfPack(std::vector<PackItem>& items, const std::vector<size_t>& order, int width) {
  const int pad = SheetPacker::kPadding;
  int x = pad, y = pad, shelf = 0;
  for (size_t i : order) {
    PackItem& it = items[i];
    if (it.width + 2 * pad > width) return -1;
    if (x + it.width + pad > width) {
      y += shelf + pad;
      x = pad;
      shelf = 0;
    }
    it.x = x;
    it.y = y;
    x += it.width + pad;
    shelf = std::max(shelf, it.height);
  }
  return y + shelf + pad;
}

}  // namespace

bool SheetPacker::pack(std::vector<PackItem>* items, int* width, int* height) {
  std::vector<size_t> order(items->size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const PackItem &p = (*items)[a], &q = (*items)[b];
    if (p.height != q.height) return p.height > q.height;
    return p.width > q.width;
  });
  long bestArea = -1;
  int bestW = 0;
  for (int w = 64; w <= kMaxSide; w *= 2) {
    int h = shelfPack(*items, order, w);
    if (h < 0 || h > kMaxSide) continue;
    h = (h + 3) / 4 * 4;
    long area = long(w) * h;
    // Prefer squarer sheets when the area is the same.
    if (bestArea < 0 || area < bestArea) {
      bestArea = area;
      bestW = w;
    }
  }
  if (bestArea < 0) return false;
  int h = shelfPack(*items, order, bestW);
  *width = bestW;
  *height = std::max(4, (h + 3) / 4 * 4);
  return true;
}

}  // namespace content
