// A cleared group as settling needs it: its size, its columns in order of first occurrence, its last cat.
#pragma once
#include "base/RefObject.h"

namespace engine {
class RefArray;
}
class StarSprite;

class EliminateRowsAndNumber : public engine::RefObject {
 public:
  ~EliminateRowsAndNumber() override;
  static EliminateRowsAndNumber* create(int number, engine::RefArray* rows, StarSprite* sprite);

  int getNumber() const { return number_; }
  void setNumber(int number) { number_ = number; }
  // NumberInt column numbers.
  engine::RefArray* getRows() const { return rows_; }
  void setRows(engine::RefArray* rows);
  StarSprite* getStarSprite() const { return starSprite_; }
  void setStarSprite(StarSprite* sprite);

 private:
  int number_ = 0;
  engine::RefArray* rows_ = nullptr;
  StarSprite* starSprite_ = nullptr;
};
