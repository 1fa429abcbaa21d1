// Exploding-cat record.
#include "StarEliminateParam.h"

#include "StarSprite.h"

using namespace engine;

StarEliminateParam::~StarEliminateParam() {
  releaseAndClear(starSprite_);
}

// The record is autoreleased, so whoever needs it beyond the current call must retain it;
// setStarSprite takes the record's own reference to the sprite.
StarEliminateParam* StarEliminateParam::create(StarSprite* sprite, int number) {
  auto* param = autoreleased(new StarEliminateParam());
  param->setStarSprite(sprite);
  param->setNumber(number);
  return param;
}

void StarEliminateParam::setStarSprite(StarSprite* sprite) {
  assignRetained(starSprite_, sprite);
}
