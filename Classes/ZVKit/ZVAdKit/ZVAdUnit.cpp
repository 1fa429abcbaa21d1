// Featured-game units: reading a list entry, the reward from the price, coding, install query, icon file.
#include "ZVAdUnit.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ZVAdKitHost.h"
#include "ZVCoder.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

using engine::RefDictionary;
using engine::RefString;

namespace zorviks {

// Turns one entry of the featured-games list into a unit whose reward is twice its price, and
// moves units to and from the kit's archive. Both ways in, initWithDictionary and initWithCoder,
// bound the reward to 0 to 20 points, so code that pays can rely on that after either. The
// tryToGet helpers read list members that must be texts, giving null or zero for others. The
// install query and the icon path both depend on the app id, and the path also on the icon
// version.
ZVAdUnit::~ZVAdUnit() {
  engine::releaseAndClear(appUrl_);
  engine::releaseAndClear(publisherID_);
}

ZVAdUnit* ZVAdUnit::create() {
  return engine::createAutoreleased<ZVAdUnit>();
}

ZVAdUnit* ZVAdUnit::create(RefDictionary* dictionary) {
  return engine::createInitialised<ZVAdUnit>(&ZVAdUnit::initWithDictionary, dictionary);
}

void ZVAdUnit::setAppUrl(RefString* v) {
  if (appUrl_ != v) engine::assignRetained(appUrl_, v);
}

void ZVAdUnit::setPublisherID(RefString* v) {
  if (publisherID_ != v) engine::assignRetained(publisherID_, v);
}

bool ZVAdUnit::initWithDictionary(RefDictionary* d) {
  if (!d) return false;
  setAppID(tryToGetStringValue(d, "AppID"));
  setAppBundleID(tryToGetStringValue(d, "BundleID"));
  setAppNameEn(tryToGetStringValue(d, "Name"));
  setAppNameZh(tryToGetStringValue(d, "NameZh"));
  // A list entry without this member gets version 0, while a stored unit without it gets 1.
  setIconVersion(tryToGetIntValue(d, "IconVersion"));
  setIconUrl(tryToGetStringValue(d, "IconUrl"));
  setAppUrl(tryToGetStringValue(d, "AppUrl"));
  float price = tryToGetFloatValue(d, "Price");
  // A text such as "nan" or "-3" must not become a reward the player cannot be paid.
  if (std::isnan(price) || price < 0.0f) price = 0.0f;
  // Also brings an infinite price down to 10.
  if (price > kMaxPrice) price = kMaxPrice;
  setPrice(price);
  setAppUrlScheme(tryToGetStringValue(d, "UrlScheme"));
  setPublisherID(tryToGetStringValue(d, "PublisherID"));
  setAppType(tryToGetIntValue(d, "AppType"));
  // Taken from the bounded price: 2.5 gives 5 points, and 50 is first cut to 10 and gives 20.
  setPoints(price * 2.0f);
  return true;
}

void ZVAdUnit::encodeWithCoder(ZVCoder* coder) {
  if (!coder) return;
  // The base class writes the shared fields, points among them; the keys below must not repeat its
  // keys.
  ZVPointWallUnit::encodeWithCoder(coder);
  coder->encodeIntForKey(iconVersion_, "iconVersion");
  coder->encodeStringForKey(appUrl_, "appUrl");
  coder->encodeFloatForKey(price_, "price");
  coder->encodeIntForKey(adType_, "adType");
  coder->encodeStringForKey(publisherID_, "publisherID");
  coder->encodeIntForKey(appType_, "appType");
}

void ZVAdUnit::initWithCoder(ZVCoder* coder) {
  if (!coder) return;
  ZVPointWallUnit::initWithCoder(coder);
  setIconVersion(coder->decodeIntForKey("iconVersion", 1));
  setAppUrl(coder->decodeStringForKey("appUrl"));
  setPrice(coder->decodeFloatForKey("price", 0.0f));
  // Any stored number other than 0 becomes the point-wall type, so the enum holds one of its two
  // values.
  setAdType(coder->decodeIntForKey("adType", 0) != 0 ? kZVAdTypePointWall : kZVAdTypeFeature);
  setPublisherID(coder->decodeStringForKey("publisherID"));
  setAppType(coder->decodeIntForKey("appType", 0));
  // A stored file is outside input too: keep the reward within what a list could give.
  float points = getPoints();
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 as well as
  // negative points.
  if (!(points >= 0.0f)) setPoints(0.0f);
  if (points > 2.0f * kMaxPrice) setPoints(2.0f * kMaxPrice);
}

bool ZVAdUnit::isInstalled() const {
  return ZVAdKitHost::isInstalledApp(getAppID() ? getAppID()->getCString() : "");
}

bool ZVAdUnit::isSafeAppID(const RefString* appId) {
  if (!appId) return false;
  const std::string& s = appId->getString();
  // Refusing a leading '.' rules out "..", and the character set below has no '/' or '\', so the
  // id cannot lead out of the kit's folder.
  if (s.empty() || s.size() > kMaxAppIDLength || s[0] == '.') return false;
  // Read as unsigned so that bytes of non-ASCII characters are 128 or more and fall outside the
  // ranges.
  for (unsigned char c : s) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

RefString* ZVAdUnit::getIconFile() const {
  std::string folder = ZVAdKitHost::kitFolderPath();
  if (folder.empty() || !isSafeAppID(getAppID())) return RefString::create("");
  // Version 3 of "com.example.game" gives "<folder>/com.example.game_3.png", so a new icon version
  // gets a file of its own.
  return RefString::createWithFormat("%s/%s_%d.png", folder.c_str(), getAppID()->getCString(), iconVersion_);
}

int ZVAdUnit::tryToGetIntValue(RefDictionary* dictionary, const char* key) {
  RefString* s = tryToGetStringValue(dictionary, key);
  if (!s) return 0;
  // atoi's reading, without its undefined result on overflow.
  errno = 0;
  // Reads leading digits: "12abc" gives 12 and "abc" gives 0. Texts beyond long long stop at its
  // limits, so the clamps below still work, and "99999999999" ends as INT_MAX.
  long long v = std::strtoll(s->getCString(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

RefString* ZVAdUnit::tryToGetStringValue(RefDictionary* dictionary, const char* key) {
  if (!dictionary || !key) return nullptr;
  // A member stored as another type, or missing, gives null; nothing is converted to text here.
  return dynamic_cast<RefString*>(dictionary->objectForKey(key));
}

float ZVAdUnit::tryToGetFloatValue(RefDictionary* dictionary, const char* key) {
  RefString* s = tryToGetStringValue(dictionary, key);
  return s ? s->floatValue() : 0.0f;
}

}  // namespace zorviks
