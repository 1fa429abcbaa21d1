// The screen profile: design resolution, content scale, picture folder, and the ad banner's reach.
#pragma once
#include "base/Geometry.h"
#include "base/RefObject.h"

namespace engine {
class RefString;
}

enum ResolutionType {
  kResolution480x800 = 0,
  kResolution320x480 = 1,
  kResolution640x960 = 2,
  kResolution720x1280 = 3,
};

class ResolutionHelper : public engine::RefObject {
 public:
  // Created on first use from the shared view's frame size; the choice holds for the process.
  static ResolutionHelper* sharedResolutionHelper();

  ResolutionType getCurrentResolutionType() const { return type_; }
  float getContentScale() const { return contentScale_; }
  engine::Size getDesignResolution() const { return designResolutionFor(type_); }
  // A new autoreleased string: "480800", "320480", "640960" or "7201280".
  engine::RefString* getSearchDirectory() const;
  // Design units of the host's banner inside the design area; 0 without a banner.
  float getAdHeight() const;
  // The banner's height in screen pixels, as the host reports it (through DataSource); 0 at first.
  // Kept here, not in the instance, so that it may be handed in before the profile is chosen.
  static float getBannerPixels();
  static void setBannerPixels(float pixels);

  // The profile for a frame of w x h pixels (only types 0 and 3 are ever chosen).
  static ResolutionType chooseResolutionType(float w, float h);
  static engine::Size designResolutionFor(ResolutionType type);
  static const char* searchDirectoryFor(ResolutionType type);
  // Banner b pixels, vertical scale s pixels per design unit, border v pixels below the design area.
  static float adHeightFor(float bannerPixels, float scaleY, float viewportBottom);
  // Board cell side in design units for the profile.
  static float cellSizeFor(ResolutionType type);
  // The one way to pick a value by profile: given as type 0 / types 1–2 / type 3, or as
  // type 0 / type 1 / type 2 / type 3, for a named profile or (without one) the current profile.
  static float valueFor(ResolutionType type, float type0, float types12, float type3);
  static float valueFor(ResolutionType type, float type0, float type1, float type2, float type3);
  static engine::Point valueFor(ResolutionType type, const engine::Point& type0, const engine::Point& types12,
                                const engine::Point& type3);
  static float valueFor(float type0, float types12, float type3);
  static float valueFor(float type0, float type1, float type2, float type3);
  static engine::Point valueFor(const engine::Point& type0, const engine::Point& types12, const engine::Point& type3);
  // The current profile's type.
  static ResolutionType currentType() { return sharedResolutionHelper()->getCurrentResolutionType(); }

  explicit ResolutionHelper(ResolutionType type) : type_(type) {}

 private:
  ResolutionType type_;
  float contentScale_ = 1.0f;
};
