// One exploding cat and its share of the group's score, handed to the scene as the cat bursts.
#pragma once
#include "base/RefObject.h"

class StarSprite;

class StarEliminateParam : public engine::RefObject {
 public:
  ~StarEliminateParam() override;
  static StarEliminateParam* create(StarSprite* sprite, int number);

  StarSprite* getStarSprite() const { return starSprite_; }
  void setStarSprite(StarSprite* sprite);
  int getNumber() const { return number_; }
  void setNumber(int number) { number_ = number; }

 private:
  StarSprite* starSprite_ = nullptr;
  int number_ = 0;
};
