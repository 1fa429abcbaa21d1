// Cleared-group record.
#include "EliminateRowsAndNumber.h"

#include "StarSprite.h"
#include "base/RefArray.h"

using namespace engine;

// Gives back the references taken by setRows and setStarSprite.
EliminateRowsAndNumber::~EliminateRowsAndNumber() {
  releaseAndClear(rows_);
  releaseAndClear(starSprite_);
}

EliminateRowsAndNumber* EliminateRowsAndNumber::create(int number, RefArray* rows, StarSprite* sprite) {
  // The new record is autoreleased, so a caller that keeps it beyond the current pool must retain
  // it.
  auto* record = autoreleased(new EliminateRowsAndNumber());
  record->setNumber(number);
  record->setRows(rows);
  record->setStarSprite(sprite);
  return record;
}

void EliminateRowsAndNumber::setRows(RefArray* rows) {
  assignRetained(rows_, rows);
}

void EliminateRowsAndNumber::setStarSprite(StarSprite* sprite) {
  assignRetained(starSprite_, sprite);
}
