// One app that installing earns free magic fish for: ids, names, descriptions, icon URL and points.
#pragma once
#include <cstddef>

#include "ZVCoding.h"

namespace engine {
// Declares a plain record of one app whose texts are held by reference and whose points are a
// float. Setters take a retained reference and the destructor gives it back, while getters lend
// the pointer without passing on ownership. Subclasses extend the coding by calling the base
// versions of the two overrides.
class RefString;
}

namespace zorviks {

class ZVPointWallUnit : public ZVCoding {
 public:
  // Names and descriptions longer than this many characters are cut (and end in "...").
  static constexpr size_t kMaxShownTextLength = 64;

  ZVPointWallUnit() = default;
  ~ZVPointWallUnit() override;
  static ZVPointWallUnit* create();
  virtual bool init() { return true; }

  void encodeWithCoder(ZVCoder* coder) override;
  void initWithCoder(ZVCoder* coder) override;

  // Null until set, as with the other texts, so callers check before reading. Keep the result
  // beyond the unit's life only with an own retain.
  engine::RefString* getAppID() const { return appID_; }
  void setAppID(engine::RefString* v);
  engine::RefString* getAppBundleID() const { return appBundleID_; }
  void setAppBundleID(engine::RefString* v);
  engine::RefString* getAppUrlScheme() const { return appUrlScheme_; }
  void setAppUrlScheme(engine::RefString* v);
  engine::RefString* getAppNameEn() const { return appNameEn_; }
  void setAppNameEn(engine::RefString* v);
  engine::RefString* getAppNameZh() const { return appNameZh_; }
  void setAppNameZh(engine::RefString* v);
  engine::RefString* getAppDescriptionEn() const { return appDescriptionEn_; }
  void setAppDescriptionEn(engine::RefString* v);
  engine::RefString* getAppDescriptionZh() const { return appDescriptionZh_; }
  void setAppDescriptionZh(engine::RefString* v);
  engine::RefString* getIconUrl() const { return iconUrl_; }
  void setIconUrl(engine::RefString* v);
  // May carry a fraction; the payout drops it for each unit, so 3.98 pays 3.
  float getPoints() const { return points_; }
  void setPoints(float points) { points_ = points; }

 private:
  // Each pointer below is either null or one reference owned by this unit, so assign through the
  // setters only.
  engine::RefString* appID_ = nullptr;
  engine::RefString* appBundleID_ = nullptr;
  engine::RefString* appUrlScheme_ = nullptr;
  engine::RefString* appNameEn_ = nullptr;
  engine::RefString* appNameZh_ = nullptr;
  engine::RefString* appDescriptionEn_ = nullptr;
  engine::RefString* appDescriptionZh_ = nullptr;
  engine::RefString* iconUrl_ = nullptr;
  float points_ = 0.0f;
};

}  // namespace zorviks
