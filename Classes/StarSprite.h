// The picture of one cat on the board, holding its cell's data, with the selected look.
#pragma once
#include "nodes/Sprite.h"

class StarData;

class StarSprite : public engine::Sprite {
 public:
  static constexpr int kSelectedFrameTag = 1;

  ~StarSprite() override;
  // Shows the frame named by data's getStarFileName(); null for null data or a missing frame.
  static StarSprite* create(StarData* data);
  bool initWithStarData(StarData* data);

  StarData* getStarData() const { return starData_; }
  void setStarData(StarData* data);

  // The frame behind the cat, the "on" picture and a small hop.
  void selected();
  // Back to the normal picture; one frame behind the cat is removed.
  void unselected();

  // Side of the selection frame on screen by profile: 50 / 34 / 74 design points.
  static float selectedFrameSide();

 private:
  StarData* starData_ = nullptr;
};
