// The magic-fish counter: the fish picture and the player's count, or the count alone from 100 on.
#pragma once
#include "nodes/Node.h"

namespace engine {
class Sprite;
}
class LabelSpriteFrame;

class MagicFishLabel : public engine::Node {
 public:
  static MagicFishLabel* create();
  ~MagicFishLabel() override;
  bool init() override;

  // Shows the player's current number of magic fish again.
  void reloadData();

  engine::Sprite* getPicture() const { return picture_; }
  LabelSpriteFrame* getNumber() const { return number_; }

 private:
  void layout();

  engine::Sprite* picture_ = nullptr;   // retained
  LabelSpriteFrame* number_ = nullptr;  // retained
};
