// Screen layouts as tables: each element is a picture with its anchor, place, scale, opacity and
// depth per profile, placed from the window or from another element's place and size by one builder.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ResolutionHelper.h"
#include "base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A number by profile, kept in the profiles' own order (type 0, 1, 2, 3). Given as three, types 1
// and 2 share the middle one; given as one, every profile has it.
struct ProfileValue {
  float byType[4];
  constexpr ProfileValue(float all) : byType{all, all, all, all} {}
  constexpr ProfileValue(float type0, float types12, float type3) : byType{type0, types12, types12, type3} {}
  constexpr ProfileValue(float type0, float type1, float type2, float type3) : byType{type0, type1, type2, type3} {}
  float of(ResolutionType type) const;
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
  // Only with a reference element: multiples of its position and of its scaled size, then design
  // units by profile, added after the window's part (so "right of X by d" is {1, 0}, {1, 0}, d).
  engine::Point ofReference = {0, 0};
  engine::Point ofReferenceSize = {0, 0};
  ProfileValue byX = {0, 0, 0}, byY = {0, 0, 0};
};

// A row of a screen's table: the element goes into slot, on the node in slot parent, placed from the
// node in slot reference (or -1 for none). Its window is the parent's own size where onParent is set.
struct LayoutRow {
  int slot, parent, reference;
  bool onParent;
  LayoutElement element;
};

class ScreenLayout {
 public:
  // The element's sprite, placed and added to parent. The window is the area the row's fractions are
  // of: the design area for a screen, the panel's size for what sits on a panel.
  static engine::Sprite* place(const LayoutElement& element, engine::Node* parent, const engine::Size& window,
                               float adHeight = 0);
  // The same for a node made elsewhere (a button, a label): the row's picture is not used.
  static void arrange(engine::Node* node, const LayoutElement& element, engine::Node* parent,
                      const engine::Size& window, float adHeight = 0, const engine::Node* reference = nullptr);
  // Builds a table in order. A slot the caller filled (a button, a label) is arranged; an empty slot
  // gets the row's picture, and a row without a picture whose slot is empty is left out.
  static void build(const LayoutRow* rows, size_t count, engine::Node** slots, const engine::Size& window,
                    float adHeight = 0);
  template <size_t N>
  static void build(const LayoutRow (&rows)[N], engine::Node** slots, const engine::Size& window, float adHeight = 0) {
    build(rows, N, slots, window, adHeight);
  }
};
