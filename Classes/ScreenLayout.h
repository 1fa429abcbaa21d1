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
  // This value plus times the step, in every profile.
  constexpr ProfileValue plus(float times, const ProfileValue& step) const {
    return {byType[0] + times * step.byType[0], byType[1] + times * step.byType[1], byType[2] + times * step.byType[2],
            byType[3] + times * step.byType[3]};
  }
  float of(ResolutionType type) const;
  float current() const;
};

// An element of a screen: a picture (or a node made elsewhere) with its anchor, place, scale, opacity
// and depth. Rows are written with the builders below, each naming what it sets, for example
// LayoutElement::frame("Game/Pause.png").anchored(0, 1).at(20, {-8, -6, -12}).scaled({0.8f, 1, 1}).
struct LayoutElement {
  // This element with one field set: what each builder step below does.
  template <typename Field>
  constexpr LayoutElement with(Field LayoutElement::*field, Field value) const {
    LayoutElement e = *this;
    e.*field = value;
    return e;
  }

  // A sprite-frame name, or with fromFile a picture file; pictureZh is the Chinese form of a picture
  // with words (null where there is none).
  const char* picture = nullptr;
  const char* pictureZh = nullptr;
  bool fromFile = false;
  engine::Point anchor = {0.5f, 0.5f};
  // The place: fractions of the window's size, plus design units by profile, plus fractions of the
  // element's own size, plus a fraction of the ad banner's reach (so "-0.5" sits half of it lower).
  engine::Point ofWindow = {0, 0};
  ProfileValue x = 0, y = 0;
  engine::Point ofOwnSize = {0, 0};
  float ofAd = 0;
  ProfileValue scale = 1;
  uint8_t opacity = 255;
  int z = 0;
  // Only with a reference element: multiples of its position and of its scaled size, then design
  // units by profile, added after the window's part (so "right of X by d" is {1, 0}, {1, 0}, d).
  engine::Point ofReference = {0, 0};
  engine::Point ofReferenceSize = {0, 0};
  ProfileValue byX = 0, byY = 0;

  // A sprite frame (with its Chinese form, for a picture with words), a picture file, or no picture:
  // the row then places a node that its screen made.
  static constexpr LayoutElement frame(const char* name, const char* nameZh = nullptr) {
    LayoutElement e;
    e.picture = name;
    e.pictureZh = nameZh;
    return e;
  }
  static constexpr LayoutElement file(const char* name) { return frame(name).with(&LayoutElement::fromFile, true); }
  static constexpr LayoutElement node() { return LayoutElement(); }

  constexpr LayoutElement anchored(float ax, float ay) const {
    return with(&LayoutElement::anchor, engine::Point{ax, ay});
  }
  // At these fractions of the window's width and height.
  constexpr LayoutElement inWindow(float fx, float fy) const {
    return with(&LayoutElement::ofWindow, engine::Point{fx, fy});
  }
  // Plus design units by profile.
  constexpr LayoutElement at(ProfileValue px, ProfileValue py) const {
    return with(&LayoutElement::x, px).with(&LayoutElement::y, py);
  }
  // The n-th of a row or column: n steps on from its place.
  constexpr LayoutElement stepped(float n, ProfileValue stepX, ProfileValue stepY) const {
    return at(x.plus(n, stepX), y.plus(n, stepY));
  }
  // Plus fractions of its own size (so {0, -0.5f} hangs it half its height lower).
  constexpr LayoutElement byOwnSize(float fx, float fy) const {
    return with(&LayoutElement::ofOwnSize, engine::Point{fx, fy});
  }
  // Plus this fraction of the banner's reach.
  constexpr LayoutElement byBanner(float f) const { return with(&LayoutElement::ofAd, f); }
  constexpr LayoutElement scaled(ProfileValue s) const { return with(&LayoutElement::scale, s); }
  constexpr LayoutElement withOpacity(uint8_t o) const { return with(&LayoutElement::opacity, o); }
  constexpr LayoutElement depth(int depthZ) const { return with(&LayoutElement::z, depthZ); }
  // Plus multiples of the reference's position and of its scaled size, then design units by profile.
  constexpr LayoutElement fromReference(engine::Point ofPosition, engine::Point ofSize, ProfileValue dx = 0,
                                        ProfileValue dy = 0) const {
    LayoutElement e = *this;
    e.ofReference = ofPosition;
    e.ofReferenceSize = ofSize;
    e.byX = dx;
    e.byY = dy;
    return e;
  }
  // Right of the reference's right edge by gap, at its own height in the window.
  constexpr LayoutElement rightOfReference(ProfileValue gap) const { return fromReference({1, 0}, {1, 0}, gap); }
};

// A row of a screen's table: the element goes into slot, on the node in slot parent, placed from the
// node in slot reference (or -1 for none). Its window is the parent's own size where onParent is set.
struct LayoutRow {
  int slot, parent, reference;
  bool onParent;
  LayoutElement element;

  // Placed in the screen's window, or in its parent's own size (a panel's contents).
  static constexpr LayoutRow inScreen(int slot, int parent, const LayoutElement& element) {
    return {slot, parent, -1, false, element};
  }
  static constexpr LayoutRow onPanel(int slot, int parent, const LayoutElement& element) {
    return {slot, parent, -1, true, element};
  }
  // Placed from the node in slot reference too; left out while that slot is empty.
  constexpr LayoutRow from(int referenceSlot) const {
    LayoutRow row = *this;
    row.reference = referenceSlot;
    return row;
  }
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
