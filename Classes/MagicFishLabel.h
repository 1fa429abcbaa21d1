// The magic-fish counter: the fish picture and the player's count, or the count alone from 100 on.
#pragma once
#include "ScreenLayout.h"
#include "nodes/Node.h"

namespace engine {
class Sprite;
}
class LabelSpriteFrame;

class MagicFishLabel : public engine::Node {
 public:
  // Its place on a magic-fish sign, and the scales of its picture and digits.
  static constexpr LayoutElement kOnSign = LayoutElement::node().at({120, 55, 120}, {55, 25, 55});
  static constexpr ProfileValue kPictureScale = {1.1f, 1.0f, 1.0f};
  static constexpr ProfileValue kNumberScale = {0.5f, 0.2f, 0.4f, 0.44f};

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
