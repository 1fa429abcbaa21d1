// Screen layouts as tables: each element is a picture with its anchor, place, scale, opacity and
// depth per profile, and one small builder turns a row into a placed sprite.
#pragma once
#include <cstdint>

#include "base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A number by profile: type 0 / types 1–2 / type 3.
struct ProfileValue {
  float type0, types12, type3;
  float current() const;
};

struct LayoutElement {
  // A sprite-frame name, or with fromFile a picture file; pictureZh is the Chinese form of a picture
  // with words (null where there is none).
  const char* picture;
  const char* pictureZh;
  bool fromFile;
  engine::Point anchor;
  // The place: fractions of the window's size, plus design units by profile, plus fractions of the
  // element's own size, plus a fraction of the ad banner's reach (so "-0.5" sits half of it lower).
  engine::Point ofWindow;
  ProfileValue x, y;
  engine::Point ofOwnSize;
  float ofAd;
  ProfileValue scale;
  uint8_t opacity;
  int z;
};

class ScreenLayout {
 public:
  // The element's sprite, placed and added to parent. The window is the area the row's fractions are
  // of: the design area for a screen, the panel's size for what sits on a panel.
  static engine::Sprite* place(const LayoutElement& element, engine::Node* parent, const engine::Size& window,
                               float adHeight = 0);
  // The same for a node made elsewhere (a button, a label): the row's picture is not used.
  static void arrange(engine::Node* node, const LayoutElement& element, engine::Node* parent,
                      const engine::Size& window, float adHeight = 0);
};
