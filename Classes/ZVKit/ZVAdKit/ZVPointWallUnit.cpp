// Point-wall unit fields and their keyed coding.
#include "ZVPointWallUnit.h"

#include "ZVCoder.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "base/Utf8.h"

using engine::RefString;

namespace zorviks {

namespace {

// Holds the texts and points that describe an advertised game, with each text retained in its own
// slot. The setters go through two helpers: this one swaps the reference, and setShownText first
// shortens what the player will read. Decoding uses the same setters, so a stored name is held to
// the same length as one from a list. Encoding and decoding must agree on their keys.
void setText(RefString*& slot, RefString* value) {
  if (slot == value) return;
  engine::assignRetained(slot, value);
}

// A text the player reads comes from the list or the stored kit file: one far too long would stall the
// frame that lays it out, so it is cut, on a character boundary, before anything measures it.
void setShownText(RefString*& slot, RefString* value) {
  if (value) {
    const std::string& text = value->getString();
    // The result is a byte count, which for non-ASCII text is larger than the number of
    // characters. It is below the text's size just when something has to be cut.
    const size_t keep = engine::utf8PrefixBytes(text, ZVPointWallUnit::kMaxShownTextLength);
    if (keep < text.size()) {
      engine::logWarning("ZVPointWallUnit: a name or description of %zu bytes is cut to %zu characters", text.size(),
                         ZVPointWallUnit::kMaxShownTextLength);
      // A new text is made and the caller's stays unchanged. The dots come on top of the limit, so
      // a shortened text read back from storage is cut again, at the same place and with the same
      // result.
      value = RefString::create(text.substr(0, keep) + "...");
    }
  }
  setText(slot, value);
}

}  // namespace

ZVPointWallUnit::~ZVPointWallUnit() {
  // Goes through the addresses of the slots, so that the members themselves are cleared and not
  // copies of them. A new text member has to be added here too.
  for (RefString** s : {&appID_, &appBundleID_, &appUrlScheme_, &appNameEn_, &appNameZh_, &appDescriptionEn_,
                        &appDescriptionZh_, &iconUrl_})
    engine::releaseAndClear(*s);
}

ZVPointWallUnit* ZVPointWallUnit::create() {
  return engine::createAutoreleased<ZVPointWallUnit>();
}

// Stored in full: the id is compared as a whole with others, and a shortened one would no longer
// match.
void ZVPointWallUnit::setAppID(RefString* v) {
  setText(appID_, v);
}
void ZVPointWallUnit::setAppBundleID(RefString* v) {
  setText(appBundleID_, v);
}
void ZVPointWallUnit::setAppUrlScheme(RefString* v) {
  setText(appUrlScheme_, v);
}
void ZVPointWallUnit::setAppNameEn(RefString* v) {
  setShownText(appNameEn_, v);
}
void ZVPointWallUnit::setAppNameZh(RefString* v) {
  setShownText(appNameZh_, v);
}
void ZVPointWallUnit::setAppDescriptionEn(RefString* v) {
  setShownText(appDescriptionEn_, v);
}
void ZVPointWallUnit::setAppDescriptionZh(RefString* v) {
  setShownText(appDescriptionZh_, v);
}
// Not shortened either, as a cut address would no longer lead to the icon.
void ZVPointWallUnit::setIconUrl(RefString* v) {
  setText(iconUrl_, v);
}

// Null texts are passed on as they are; the coder decides how they are stored.
void ZVPointWallUnit::encodeWithCoder(ZVCoder* coder) {
  if (!coder) return;
  coder->encodeStringForKey(appID_, "appID");
  coder->encodeStringForKey(appBundleID_, "appBundleID");
  coder->encodeStringForKey(appUrlScheme_, "appUrlScheme");
  coder->encodeStringForKey(appNameEn_, "appNameEn");
  coder->encodeStringForKey(appNameZh_, "appNameZh");
  coder->encodeStringForKey(appDescriptionEn_, "appDescriptionEn");
  coder->encodeStringForKey(appDescriptionZh_, "appDescriptionZh");
  coder->encodeStringForKey(iconUrl_, "iconUrl");
  coder->encodeFloatForKey(points_, "points");
}

// Replaces every text and the points, so values set before the call do not survive it.
void ZVPointWallUnit::initWithCoder(ZVCoder* coder) {
  if (!coder) return;
  setAppID(coder->decodeStringForKey("appID"));
  setAppBundleID(coder->decodeStringForKey("appBundleID"));
  setAppUrlScheme(coder->decodeStringForKey("appUrlScheme"));
  setAppNameEn(coder->decodeStringForKey("appNameEn"));
  setAppNameZh(coder->decodeStringForKey("appNameZh"));
  setAppDescriptionEn(coder->decodeStringForKey("appDescriptionEn"));
  setAppDescriptionZh(coder->decodeStringForKey("appDescriptionZh"));
  setIconUrl(coder->decodeStringForKey("iconUrl"));
  // Points are taken as stored; ZVAdUnit bounds them after calling this method.
  setPoints(coder->decodeFloatForKey("points", 0.0f));
}

}  // namespace zorviks
