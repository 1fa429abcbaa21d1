// Choosing the screen profile from the frame size, and the profiles' fixed values.
#include "ResolutionHelper.h"

#include <cmath>
#include <cstdlib>

#include "base/RefString.h"
#include "core/GLView.h"

namespace {
// Chooses a screen profile once from the frame size, then turns that type into design sizes,
// folders and layout values through switches whose default is the 480 x 800 profile. The overloads
// without a type go through the shared helper, so the first of them to run fixes the choice. The
// banner height lives apart from that choice and is converted to design units on each request, so
// a later change takes effect at the next call.
float g_bannerPixels = 0;
}

float ResolutionHelper::getBannerPixels() {
  return g_bannerPixels;
}

void ResolutionHelper::setBannerPixels(float pixels) {
  g_bannerPixels = pixels;
}

ResolutionHelper* ResolutionHelper::sharedResolutionHelper() {
  // The initialiser runs once. Without a view at that moment the size stays 0 x 0, which selects
  // 480 x 800 for good, so the view must exist before the first call.
  static ResolutionHelper* helper = [] {
    float w = 0, h = 0;
    if (engine::GLView* view = engine::GLView::shared()) {
      w = view->getFrameSize().width;
      h = view->getFrameSize().height;
    }
    return new ResolutionHelper(chooseResolutionType(w, h));
  }();
  return helper;
}

ResolutionType ResolutionHelper::chooseResolutionType(float w, float h) {
  if (w == 720 && h == 1280) return kResolution720x1280;
  // Height plays no part here: a narrow frame, or an empty one, takes the smallest profile that is
  // ever chosen.
  if (w <= 480) return kResolution480x800;
  if (w < 720) {
    // Nearer to 3:5 than to 9:16 keeps the 480 x 800 layout; a tie goes to 720 x 1280. Compared in whole
    // pixels, |3/5 - w/h| < |9/16 - w/h| times 80h, so that a frame exactly between is a tie and not a
    // rounding error of w / h.
    const long long wi = std::llround(w), hi = std::llround(h);
    // For 600 x 1000 the distances are 0 and 3000, giving 480 x 800; for 540 x 960 they are 2880
    // and 0, giving 720 x 1280. At 558 x 960 both are 1440, and the strict comparison sends the
    // tie to 720 x 1280.
    return std::llabs(48 * hi - 80 * wi) < std::llabs(45 * hi - 80 * wi) ? kResolution480x800 : kResolution720x1280;
  }
  return kResolution720x1280;
}

engine::Size ResolutionHelper::designResolutionFor(ResolutionType type) {
  switch (type) {
    // These two share one coordinate space; they differ in picture folder and wherever a separate
    // type 2 value is given.
    case kResolution320x480:
    case kResolution640x960:
      return engine::Size(320, 480);
    case kResolution720x1280:
      return engine::Size(720, 1280);
    case kResolution480x800:
    default:
      return engine::Size(480, 800);
  }
}

const char* ResolutionHelper::searchDirectoryFor(ResolutionType type) {
  switch (type) {
    case kResolution320x480:
      return "320480";
    case kResolution640x960:
      return "640960";
    case kResolution720x1280:
      return "7201280";
    case kResolution480x800:
    default:
      return "480800";
  }
}

float ResolutionHelper::valueFor(ResolutionType type, float type0, float type1, float type2, float type3) {
  switch (type) {
    case kResolution320x480:
      return type1;
    case kResolution640x960:
      return type2;
    case kResolution720x1280:
      return type3;
    case kResolution480x800:
    default:
      return type0;
  }
}

// A call with a ResolutionType first lands here and not in the overload taking four floats,
// because an exact enum match beats a conversion to float.
float ResolutionHelper::valueFor(ResolutionType type, float type0, float types12, float type3) {
  return valueFor(type, type0, types12, types12, type3);
}

engine::Point ResolutionHelper::valueFor(ResolutionType type, const engine::Point& type0, const engine::Point& types12,
                                         const engine::Point& type3) {
  return engine::Point(valueFor(type, type0.x, types12.x, type3.x), valueFor(type, type0.y, types12.y, type3.y));
}

float ResolutionHelper::valueFor(float type0, float types12, float type3) {
  return valueFor(currentType(), type0, types12, type3);
}

float ResolutionHelper::valueFor(float type0, float type1, float type2, float type3) {
  return valueFor(currentType(), type0, type1, type2, type3);
}

engine::Point ResolutionHelper::valueFor(const engine::Point& type0, const engine::Point& types12,
                                         const engine::Point& type3) {
  return valueFor(currentType(), type0, types12, type3);
}

float ResolutionHelper::cellSizeFor(ResolutionType type) {
  switch (type) {
    case kResolution320x480:
    case kResolution640x960:
      return 32;
    case kResolution720x1280:
      return 72;
    case kResolution480x800:
    default:
      return 48;
  }
}

engine::RefString* ResolutionHelper::getSearchDirectory() const {
  return engine::RefString::create(searchDirectoryFor(type_));
}

float ResolutionHelper::adHeightFor(float bannerPixels, float scaleY, float viewportBottom) {
  // Guards the division below; without a scale the pixel height is returned unconverted.
  if (scaleY == 0) return bannerPixels > 0 ? bannerPixels : 0;
  // The border below the design area absorbs part of the banner first: 100 pixels at scale 1.5
  // over a 40 pixel border reach (100 - 40) / 1.5 = 40 units. A negative border counts as 0.
  float height = bannerPixels / scaleY - std::fmax(viewportBottom, 0.0f) / scaleY;
  // A border taller than the banner would give a negative reach, so it ends at 0.
  return height > 0 ? height : 0;
}

float ResolutionHelper::getAdHeight() const {
  float banner = getBannerPixels();
  float scaleY = 0, bottom = 0;
  if (engine::GLView* view = engine::GLView::shared()) {
    scaleY = view->getScaleY();
    bottom = view->getViewPortRect().origin.y;
  }
  return adHeightFor(banner, scaleY, bottom);
}
