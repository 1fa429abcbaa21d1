// Cell keys, picture names and neighbour tests of a board cell.
#include "StarData.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/RefString.h"

using engine::RefString;

StarData* StarData::create(StarValue value, int x, int y) {
  return engine::autoreleased(new StarData(value, x, y));
}

// Column 3, row 7 gives "3_7". Two ints of up to 11 characters, the underscore and the end byte
// need 24, so the buffer cannot cut a key.
std::string StarData::keyStringFromPos(int x, int y) {
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%d_%d", x, y);
  return buffer;
}

RefString* StarData::keyFromPos(int x, int y) {
  return RefString::create(keyStringFromPos(x, y));
}

RefString* StarData::getKey() const {
  return keyFromPos(posX_, posY_);
}

// Reads leading digits and ignores what follows, so "12a" gives 12 and text without a number gives
// 0. Values beyond int are clamped before the cast can change them.
int StarData::intFromText(const char* text) {
  if (!text) return 0;
  errno = 0;
  long v = strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Reverses keyStringFromPos: "3_7" gives (3, 7). A key with no underscore, or with nothing after
// it, gives (0, 0), which is also the result for "0_0", so callers cannot tell them apart.
engine::Point StarData::posFromKey(const std::string& key) {
  size_t underscore = key.find('_');
  if (underscore == std::string::npos || underscore + 1 >= key.size()) return engine::Point(0, 0);
  int x = intFromText(key.substr(0, underscore).c_str());
  int y = intFromText(key.c_str() + underscore + 1);
  return engine::Point(static_cast<float>(x), static_cast<float>(y));
}

RefString* StarData::getStarFileName() const {
  return RefString::createWithFormat("Game/Cat%d.png", static_cast<int>(starValue_));
}

RefString* StarData::getStarOnFileName() const {
  return RefString::createWithFormat("Game/CatOn%d.png", static_cast<int>(starValue_));
}

RefString* StarData::getStarExplodeFileName() const {
  return RefString::createWithFormat("Normal/Explode%d.pvr.ccz", static_cast<int>(starValue_));
}

// An empty cell matches nothing, not even another empty cell.
bool StarData::checkSame(const StarData* other) const {
  return other && starValue_ != kStarValueNone && other->starValue_ != kStarValueNone &&
         starValue_ == other->starValue_;
}

// True only for a shared side: (3, 4) and (3, 5) give dx 0, dy -1. Diagonal cells and the cell
// itself fail.
bool StarData::checkNear(const StarData* other) const {
  if (!other) return false;
  // In 64 bits: coordinates parsed from a damaged save may be near the int limits.
  long long dx = static_cast<long long>(posX_) - other->posX_;
  long long dy = static_cast<long long>(posY_) - other->posY_;
  return ((dx == 1 || dx == -1) && dy == 0) || ((dy == 1 || dy == -1) && dx == 0);
}
