// A featured game: a point-wall unit with icon version, links, price (which sets its reward) and types.
#pragma once
#include <string>

#include "ZVPointWallUnit.h"

namespace engine {
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

enum ZVAdType { kZVAdTypeFeature = 0, kZVAdTypePointWall = 1 };
typedef int ZVAdAppType;

class ZVAdUnit : public ZVPointWallUnit {
 public:
  static constexpr float kMaxPrice = 10.0f;
  static constexpr size_t kMaxAppIDLength = 128;

  ZVAdUnit() = default;
  ~ZVAdUnit() override;
  static ZVAdUnit* create();
  // One entry of the featured-games list; null for a null dictionary.
  static ZVAdUnit* create(engine::RefDictionary* dictionary);
  bool init() override { return true; }
  bool initWithDictionary(engine::RefDictionary* dictionary);

  void encodeWithCoder(ZVCoder* coder) override;
  void initWithCoder(ZVCoder* coder) override;

  int getIconVersion() const { return iconVersion_; }
  void setIconVersion(int v) { iconVersion_ = v; }
  engine::RefString* getAppUrl() const { return appUrl_; }
  void setAppUrl(engine::RefString* v);
  engine::RefString* getPublisherID() const { return publisherID_; }
  void setPublisherID(engine::RefString* v);
  float getPrice() const { return price_; }
  void setPrice(float v) { price_ = v; }
  ZVAdType getAdType() const { return adType_; }
  void setAdType(ZVAdType v) { adType_ = v; }
  ZVAdAppType getAppType() const { return appType_; }
  void setAppType(ZVAdAppType v) { appType_ = v; }

  bool isInstalled() const;
  // "<kit folder>/<app id>_<icon version>.png" (autoreleased); the empty text when the folder is
  // unknown or the app id is not a safe file-name part (isSafeAppID), so nothing is read or written.
  engine::RefString* getIconFile() const;

  // An app id may name a file in the kit's folder only if it is 1 to 128 characters of
  // [A-Za-z0-9._-] and does not start with '.'.
  static bool isSafeAppID(const engine::RefString* appId);

  // A list member that is a text, read as an int, the text itself or a float; 0, null, 0.0 otherwise.
  static int tryToGetIntValue(engine::RefDictionary* dictionary, const char* key);
  static engine::RefString* tryToGetStringValue(engine::RefDictionary* dictionary, const char* key);
  static float tryToGetFloatValue(engine::RefDictionary* dictionary, const char* key);

 private:
  int iconVersion_ = 1;
  engine::RefString* appUrl_ = nullptr;
  engine::RefString* publisherID_ = nullptr;
  float price_ = 0.0f;
  ZVAdType adType_ = kZVAdTypeFeature;
  ZVAdAppType appType_ = 0;
};

}  // namespace zorviks
