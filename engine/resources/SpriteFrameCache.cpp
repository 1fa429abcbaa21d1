// Sprite frames by name, loaded from property-list sheets (format 2 and 3 "frames" dictionaries).
#include "resources/SpriteFrameCache.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefDouble.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "resources/FileUtils.h"
#include "resources/PropertyList.h"
#include "resources/SpriteFrame.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace engine {

namespace {

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}": braces and commas in the right places, finite numbers.
class NumberList {
 public:
  // Keeps a reference to the text, not a copy, so the string must outlive the reader.
  explicit NumberList(const std::string& text) : s_(text) {}

  // The && chain stops at the first mismatch, so *a may already be written when this returns
  // false.
  bool point(float* a, float* b) { return open() && number(a) && comma() && number(b) && close(); }
  // For "{{2,4},{30,40}}" the outer brace opens, the two points fill v with 2, 4, 30, 40, and the
  // outer brace closes.
  bool rect(float v[4]) { return open() && point(&v[0], &v[1]) && comma() && point(&v[2], &v[3]) && close(); }
  // Callers check this last, so that text left over after the closing brace, as in "{1,2}x", is
  // refused.
  bool finished() {
    skip();
    return i_ == s_.size();
  }

 private:
  void skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool expect(char c) {
    skip();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool open() { return expect('{'); }
  bool close() { return expect('}'); }
  bool comma() { return expect(','); }
  bool number(float* out) {
    skip();
    const char* start = s_.c_str() + i_;
    char* end = nullptr;
    double v = std::strtod(start, &end);
    // strtod leaves end at start when it finds no number, and it also accepts "inf" and "nan",
    // hence the finite test. Whole numbers up to the 1e7 limit still fit a float exactly.
    if (end == start || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    i_ += size_t(end - start);
    *out = float(v);
    return true;
  }
  const std::string& s_;
  size_t i_ = 0;
};

// A missing value needs no test of its own: dynamic_cast of null gives null, which fails like a
// wrong type.
bool parsePoint(const RefObject* value, Point* out) {
  auto* s = dynamic_cast<const RefString*>(value);
  if (!s) return false;
  NumberList n(s->getString());
  return n.point(&out->x, &out->y) && n.finished();
}

bool parseSize(const RefObject* value, Size* out) {
  Point p;
  if (!parsePoint(value, &p) || p.x < 0 || p.y < 0) return false;
  *out = Size(p.x, p.y);
  return true;
}

bool parseRect(const RefObject* value, Rect* out) {
  auto* s = dynamic_cast<const RefString*>(value);
  if (!s) return false;
  float v[4];
  NumberList n(s->getString());
  // Only a negative size is refused here; a negative origin passes and is caught later by
  // fitsTexture.
  if (!n.rect(v) || !n.finished() || v[2] < 0 || v[3] < 0) return false;
  *out = Rect(v[0], v[1], v[2], v[3]);
  return true;
}

// Accepts a flag stored as a boolean, a string or an integer; a missing value or another type
// returns false and leaves *out alone.
bool parseBool(const RefObject* value, bool* out) {
  if (!value) return false;
  if (auto* b = dynamic_cast<const RefBool*>(value))
    *out = b->getValue();
  else if (auto* s = dynamic_cast<const RefString*>(value))
    *out = s->boolValue();
  else if (auto* i = dynamic_cast<const RefInteger*>(value))
    *out = i->getValue() != 0;
  else
    return false;
  return true;
}

int integerValue(const RefObject* value, int fallback) {
  if (auto* i = dynamic_cast<const RefInteger*>(value)) return i->getValue();
  if (auto* s = dynamic_cast<const RefString*>(value)) return s->intValue();
  if (auto* d = dynamic_cast<const RefDouble*>(value)) return int(d->getValue());
  return fallback;
}

// Keeps the slash so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives an empty string.
std::string folderOf(const std::string& name) {
  size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Holds one entry between parsing and publishing. It has plain values only, so a load given up
// halfway has no frames to release.
struct ParsedFrame {
  std::string name;
  Rect rect;
  bool rotated = false;
  Point offset;
  Size sourceSize;
  std::vector<std::string> aliases;
};

// One entry of "frames"; format 1 and 2 use frame/offset/rotated/sourceSize, format 3 the texture* keys.
bool parseFrame(const std::string& name, const RefDictionary* d, int format, ParsedFrame* out) {
  out->name = name;
  // A negative format means the sheet did not state one; each entry then shows its own layout by
  // having a textureRect or not.
  bool v3 = format == 3 || (format < 0 && d->objectForKey("textureRect"));
  const char* rectKey = v3 ? "textureRect" : "frame";
  const char* offsetKey = v3 ? "spriteOffset" : "offset";
  const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
  const char* rotatedKey = v3 ? "textureRotated" : "rotated";
  // The rect is the one required key. Offset, rotation and source size may be absent, but one that
  // is present and malformed fails the entry.
  if (!parseRect(d->objectForKey(rectKey), &out->rect)) return false;
  out->offset = Point();
  if (RefObject* o = d->objectForKey(offsetKey)) {
    if (!parsePoint(o, &out->offset)) return false;
  }
  out->rotated = false;
  if (RefObject* r = d->objectForKey(rotatedKey)) {
    if (!parseBool(r, &out->rotated)) return false;
  }
  // Without a source size the frame counts as untrimmed.
  out->sourceSize = out->rect.size;
  if (RefObject* s = d->objectForKey(sizeKey)) {
    if (!parseSize(s, &out->sourceSize)) return false;
  }
  if (auto* aliases = dynamic_cast<const RefArray*>(d->objectForKey("aliases"))) {
    for (RefObject* a : *aliases) {
      if (auto* text = dynamic_cast<const RefString*>(a)) out->aliases.push_back(text->getString());
    }
  }
  return true;
}

// The frame's pixels, turned when rotated, must lie inside the texture.
bool fitsTexture(const ParsedFrame& f, const Texture2D* texture) {
  // The rect holds the upright size, so a rotated 30 by 40 frame covers 40 across and 30 down in
  // the texture.
  float w = f.rotated ? f.rect.size.height : f.rect.size.width;
  float h = f.rotated ? f.rect.size.width : f.rect.size.height;
  return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && f.rect.origin.x + w <= float(texture->getPixelsWide()) &&
         f.rect.origin.y + h <= float(texture->getPixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache instance;
  return instance;
}

SpriteFrameCache::~SpriteFrameCache() {
  removeAllSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
  addSpriteFramesWithFile(plistFile, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, const std::string& textureFile) {
  // Sheets are known by the name as passed in, not by the resolved path. A second call with the
  // same name does nothing, even with another texture file.
  if (plistFile.empty() || isSheetLoaded(plistFile)) return;
  std::string path = FileUtils::shared().fullPathForFilename(plistFile);
  if (path.empty()) {
    logError("SpriteFrameCache: no sheet %s", plistFile.c_str());
    return;
  }
  addSpriteFramesWithDictionary(PropertyList::dictionaryWithContentsOfFile(path), plistFile, textureFile);
}

// Works in two stages: parse every entry, load the texture and check every rect, then publish. A
// failure in the first stage returns before the cache's own maps change, so a sheet is registered
// whole or not at all.
void SpriteFrameCache::addSpriteFramesWithDictionary(RefDictionary* sheet, const std::string& plistFile,
                                                     const std::string& textureFile) {
  if (plistFile.empty() || isSheetLoaded(plistFile)) return;
  auto* frames = sheet ? dynamic_cast<RefDictionary*>(sheet->objectForKey("frames")) : nullptr;
  if (!frames) {
    logError("SpriteFrameCache: %s has no frames dictionary", plistFile.c_str());
    return;
  }
  auto* metadata = dynamic_cast<RefDictionary*>(sheet->objectForKey("metadata"));
  int format = metadata ? integerValue(metadata->objectForKey("format"), -1) : -1;
  // The -1 for an unstated format passes this test and leaves the choice to parseFrame.
  if (format == 0 || format > 3) {
    logError("SpriteFrameCache: %s uses sheet format %d, which is not supported", plistFile.c_str(), format);
    return;
  }

  std::string textureName = textureFile;
  if (textureName.empty()) {
    const RefString* named = metadata ? metadata->valueForKey("textureFileName") : nullptr;
    if (named && !named->empty()) {
      // A relative name is taken from the sheet's folder: "menu.png" named in "ui/menu.plist"
      // becomes "ui/menu.png".
      textureName = named->getString()[0] == '/' ? named->getString() : folderOf(plistFile) + named->getString();
    } else {
      size_t dot = plistFile.find_last_of('.');
      size_t slash = plistFile.find_last_of('/');
      // A dot counts only after the last slash, so "v1.2/menu" becomes "v1.2/menu.png" and is not
      // cut inside the folder name.
      bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
      textureName = (hasExtension ? plistFile.substr(0, dot) : plistFile) + ".png";
    }
  }

  std::vector<ParsedFrame> parsed;
  parsed.reserve(frames->count());
  for (const RefDictionary::Entry& e : frames->entries()) {
    auto* d = dynamic_cast<const RefDictionary*>(e.value);
    ParsedFrame f;
    if (e.key.isInteger || e.key.text.empty() || !d || !parseFrame(e.key.text, d, format, &f)) {
      logError("SpriteFrameCache: %s: frame \"%s\" is damaged; sheet not loaded", plistFile.c_str(),
               e.key.text.c_str());
      return;
    }
    parsed.push_back(std::move(f));
  }

  Texture2D* texture = TextureCache::shared().addImage(textureName);
  if (!texture) {
    logError("SpriteFrameCache: %s: texture %s is missing; sheet not loaded", plistFile.c_str(), textureName.c_str());
    return;
  }
  for (const ParsedFrame& f : parsed) {
    if (!fitsTexture(f, texture)) {
      logError("SpriteFrameCache: %s: frame \"%s\" lies outside its texture; sheet not loaded", plistFile.c_str(),
               f.name.c_str());
      return;
    }
  }

  // Creating this entry is what marks the sheet as loaded, even when it has no frames. The
  // reference stays good through the loop because addSpriteFrame does not touch framesBySheet_.
  std::vector<std::string>& names = framesBySheet_[plistFile];
  for (const ParsedFrame& f : parsed) {
    SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
    addSpriteFrame(frame, f.name);
    // Must follow addSpriteFrame, which erases the name's owner. In the other order the frame
    // would have no owner, and removeSpriteFramesFromFile would pass it over.
    sheetOfFrame_[f.name] = plistFile;
    names.push_back(f.name);
    // An alias shares the frame object, but takes its own reference and owner record, so each name
    // can be removed separately.
    for (const std::string& alias : f.aliases) {
      addSpriteFrame(frame, alias);
      sheetOfFrame_[alias] = plistFile;
      names.push_back(alias);
    }
  }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || name.empty()) return;
  // Retained before the old frame is released: if the same frame is added again under its name,
  // releasing first could destroy it.
  frame->retain();
  auto found = frames_.find(name);
  if (found != frames_.end()) {
    found->second->release();
    found->second = frame;
  } else {
    frames_.emplace(name, frame);
  }
  // Added by hand: no sheet owns it any more.
  sheetOfFrame_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistFile) {
  auto sheet = framesBySheet_.find(plistFile);
  if (sheet == framesBySheet_.end()) return;
  // The names are moved out first because erasing the entry destroys its vector.
  std::vector<std::string> names = std::move(sheet->second);
  framesBySheet_.erase(sheet);
  for (const std::string& name : names) {
    auto owner = sheetOfFrame_.find(name);
    // A name may have been taken over since. If sheets a and b both define "icon" and b loaded
    // last, removing a leaves b's frame in place. A name listed twice is also skipped the second
    // time, its owner being gone.
    if (owner == sheetOfFrame_.end() || owner->second != plistFile) continue;
    sheetOfFrame_.erase(owner);
    eraseAndRelease(frames_, name);
  }
}

// The sheet still counts as loaded, so adding it again does not bring this frame back;
// removeSpriteFramesFromFile has to come first.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  sheetOfFrame_.erase(name);
  eraseAndRelease(frames_, name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
  // The frames are set aside and all maps emptied before the first release, so code run by a
  // release finds an empty cache, not half-released entries.
  auto old = std::move(frames_);
  frames_.clear();
  framesBySheet_.clear();
  sheetOfFrame_.clear();
  for (auto& entry : old) entry.second->release();
}

// The pointer is returned without a retain; a caller that keeps it past the frame's removal must
// retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistFile) const {
  return framesBySheet_.count(plistFile) != 0;
}

}  // namespace engine
