// One board cell holding a cat: its kind and its column and row.
#pragma once
#include <string>

#include "base/Geometry.h"
#include "base/RefObject.h"

namespace engine {
class RefString;
}

// The kind of cat; 0 is no cat, 1 to 5 the five kinds (also the number in the picture names).
enum StarValue : int { kStarValueNone = 0, kStarValue1 = 1, kStarValue2, kStarValue3, kStarValue4, kStarValue5 };

class StarData : public engine::RefObject {
 public:
  StarData() = default;
  StarData(StarValue value, int x, int y) : starValue_(value), posX_(x), posY_(y) {}
  static StarData* create(StarValue value, int x, int y);

  StarValue getStarValue() const { return starValue_; }
  void setStarValue(StarValue value) { starValue_ = value; }
  int getPosX() const { return posX_; }
  void setPosX(int x) { posX_ = x; }
  int getPosY() const { return posY_; }
  void setPosY(int y) { posY_ = y; }

  // "%d_%d" of column and row.
  engine::RefString* getKey() const;
  static engine::RefString* keyFromPos(int x, int y);
  static std::string keyStringFromPos(int x, int y);
  // (x, y) from "x_y", each a decimal prefix (no digits: 0); (0, 0) without "_" or with nothing after it.
  static engine::Point posFromKey(const std::string& key);

  engine::RefString* getStarFileName() const;
  engine::RefString* getStarOnFileName() const;
  engine::RefString* getStarExplodeFileName() const;

  // Both kinds non-zero and equal.
  bool checkSame(const StarData* other) const;
  // Orthogonal neighbours (diagonals are not).
  bool checkNear(const StarData* other) const;
  bool checkNearSame(const StarData* other) const { return checkSame(other) && checkNear(other); }

  // Optional white space, optional sign, leading digits; anything else gives 0; clamped to int.
  static int intFromText(const char* text);

 private:
  StarValue starValue_ = kStarValue1;
  int posX_ = 0;
  int posY_ = 0;
};
