// Typed settings by key, kept in memory and written to one XML file in the writable folder on flush.
#include "services/SettingsStore.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefDouble.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "resources/FileUtils.h"
#include "resources/PropertyList.h"

namespace engine {

namespace {

const char kFileName[] = "Settings.xml";

bool xmlCanCarry(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

bool toDouble(const RefObject* v, double* out) {
  if (auto* i = dynamic_cast<const RefInteger*>(v)) *out = i->getValue();
  else if (auto* d = dynamic_cast<const RefDouble*>(v)) *out = d->getValue();
  else if (auto* f = dynamic_cast<const RefFloat*>(v)) *out = f->getValue();
  else if (auto* b = dynamic_cast<const RefBool*>(v)) *out = b->getValue() ? 1 : 0;
  else if (auto* s = dynamic_cast<const RefString*>(v)) *out = s->doubleValue();
  else return false;
  return true;
}

// A process killed during a flush leaves its temporary file behind ("<name>.tmp-XXXXXX"); the real
// file is whole either way, so the leftovers are only clutter.
void removeStaleTemporaries(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      ::unlink((folder + "/" + name).c_str());
    }
  }
  closedir(dir);
}

// A file can name control characters through character references; such a value reads, but could
// never be written again, so every later flush would fail and lose the game's saves. It is dropped
// at load instead, and the rest of the file stays.
void dropUnwritable(RefDictionary* values) {
  std::vector<std::string> unwritable;
  for (const RefDictionary::Entry& entry : values->entries()) {
    RefDictionary* single = RefDictionary::create();
    single->setObject(entry.value, entry.key.text);
    if (PropertyList::toXml(single).empty()) unwritable.push_back(entry.key.text);
  }
  for (const std::string& key : unwritable) values->removeObjectForKey(key);
  if (!unwritable.empty()) {
    logError("SettingsStore: %zu stored values with control characters were dropped", unwritable.size());
  }
}

}  // namespace

SettingsStore& SettingsStore::shared() {
  static SettingsStore instance;
  return instance;
}

SettingsStore::~SettingsStore() { releaseAndClear(values_); }

std::string SettingsStore::getFilePath() const {
  return filePath_.empty() ? FileUtils::shared().getWritablePath() + kFileName : filePath_;
}

void SettingsStore::setFilePath(const std::string& path) {
  filePath_ = path;
  releaseAndClear(values_);
}

void SettingsStore::reload() {
  releaseAndClear(values_);
  values();
}

RefDictionary* SettingsStore::values() {
  if (values_) return values_;
  std::string path = getFilePath();
  RefDictionary* loaded = nullptr;
  removeStaleTemporaries(path);
  if (::access(path.c_str(), F_OK) == 0) {
    loaded = PropertyList::dictionaryWithContentsOfFile(path);
    if (!loaded) {
      // Keep the damaged file for inspection instead of overwriting it on the next flush.
      std::string aside = path + ".bad";
      if (std::rename(path.c_str(), aside.c_str()) == 0) {
        logError("SettingsStore: the settings file is damaged; kept aside as %s, starting empty", aside.c_str());
      } else {
        logError("SettingsStore: the settings file is damaged and could not be moved aside; starting empty");
      }
    }
  }
  if (loaded) dropUnwritable(loaded);
  values_ = loaded ? loaded : RefDictionary::create();
  values_->retain();
  return values_;
}

RefObject* SettingsStore::find(const std::string& key) { return values()->objectForKey(key); }

void SettingsStore::store(const std::string& key, RefObject* value) {
  if (!xmlCanCarry(key)) {
    logError("SettingsStore: a key with control characters is not stored");
    return;
  }
  values()->setObject(value, key);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
  RefObject* v = find(key);
  if (auto* b = dynamic_cast<RefBool*>(v)) return b->getValue();
  if (auto* s = dynamic_cast<RefString*>(v)) return s->boolValue();
  double d;
  return toDouble(v, &d) ? d != 0 : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
  RefObject* v = find(key);
  if (auto* i = dynamic_cast<RefInteger*>(v)) return i->getValue();
  if (auto* s = dynamic_cast<RefString*>(v)) return s->intValue();
  double d;
  if (!toDouble(v, &d)) return defaultValue;
  // Out-of-range reals saturate instead of overflowing the conversion.
  if (!(d == d)) return defaultValue;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
  RefObject* v = find(key);
  if (auto* f = dynamic_cast<RefFloat*>(v)) return f->getValue();
  double d;
  return toDouble(v, &d) ? static_cast<float>(d) : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
  double d;
  return toDouble(find(key), &d) ? d : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
  RefObject* v = find(key);
  if (auto* s = dynamic_cast<RefString*>(v)) return s->getString();
  if (auto* i = dynamic_cast<RefInteger*>(v)) return std::to_string(i->getValue());
  if (auto* b = dynamic_cast<RefBool*>(v)) return b->getValue() ? "true" : "false";
  double d;
  if (toDouble(v, &d)) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
  }
  return defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { store(key, RefBool::create(value)); }

void SettingsStore::setIntegerForKey(const std::string& key, int value) { store(key, RefInteger::create(value)); }

void SettingsStore::setFloatForKey(const std::string& key, float value) { store(key, RefFloat::create(value)); }

void SettingsStore::setDoubleForKey(const std::string& key, double value) { store(key, RefDouble::create(value)); }

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
  if (!xmlCanCarry(value)) {
    logError("SettingsStore: a value holding control characters is not stored");
    return;
  }
  store(key, RefString::create(value));
}

bool SettingsStore::hasKey(const std::string& key) { return find(key) != nullptr; }

void SettingsStore::removeKey(const std::string& key) { values()->removeObjectForKey(key); }

bool SettingsStore::flush() {
  std::string xml = PropertyList::toXml(values());
  if (xml.empty()) {
    logError("SettingsStore: the settings cannot be written");
    return false;
  }
  std::string path = getFilePath();
  if (!FileUtils::shared().writeFileAtomically(path, xml.data(), xml.size())) {
    logError("SettingsStore: flushing the settings failed");
    return false;
  }
  return true;
}

}  // namespace engine
