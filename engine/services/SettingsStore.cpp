// Typed settings by key, kept in memory and written to one XML file in the writable folder on flush.
#include "services/SettingsStore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "services/NotificationCenter.h"

namespace engine {

namespace {

// Values live in one retained dictionary, filled on first use: getters and setters reach it
// through values(), which calls load() while the pointer is null. Loading tries the settings file,
// then its last good copy, and moves aside what it cannot parse. Setters change memory only;
// flush() writes the file first and the copy second. Keys and strings are checked before they are
// stored, and loaded ones are filtered, because a single value XML cannot hold would leave nothing
// to write at all. What the player should hear queues up as notices until taken.
const char kFileName[] = "Settings.xml";

bool xmlCanCarry(const std::string& text) {
  // The bytes are read as unsigned, since with a signed char the UTF-8 bytes from 0x80 up would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

// Tries the stored kinds in turn. A dynamic_cast of null gives null, so a missing key falls
// through to false, and out is then left unset.
bool toDouble(const RefObject* v, double* out) {
  if (auto* i = dynamic_cast<const RefInteger*>(v))
    *out = i->getValue();
  else if (auto* d = dynamic_cast<const RefDouble*>(v))
    *out = d->getValue();
  else if (auto* f = dynamic_cast<const RefFloat*>(v))
    *out = f->getValue();
  else if (auto* b = dynamic_cast<const RefBool*>(v))
    *out = b->getValue() ? 1 : 0;
  else if (auto* s = dynamic_cast<const RefString*>(v))
    *out = s->doubleValue();
  else
    return false;
  return true;
}

// A file can name control characters through character references; such a value reads, but could
// never be written again, so every later flush would fail and lose the game's saves. It is dropped
// at load instead, and the rest of the file stays.
void dropUnwritable(RefDictionary* values) {
  // Keys are collected here and removed after the loop, so the dictionary does not change while
  // its entries are walked.
  std::vector<std::string> unwritable;
  for (const RefDictionary::Entry& entry : values->entries()) {
    // Each entry is serialized alone, so the writer itself judges it and an empty result condemns
    // only that key.
    RefDictionary* single = RefDictionary::create();
    single->setObject(entry.value, entry.key.text);
    if (PropertyList::toXml(single).empty()) unwritable.push_back(entry.key.text);
  }
  for (const std::string& key : unwritable) values->removeObjectForKey(key);
  if (!unwritable.empty()) {
    logError("SettingsStore: %zu stored values with control characters were dropped", unwritable.size());
  }
}

SettingsStore::SaveFailure saveFailureFor(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return SettingsStore::SaveFailure::kNoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return SettingsStore::SaveFailure::kNotAllowed;
    case ENOENT:
    case ENOTDIR:
      return SettingsStore::SaveFailure::kFolderGone;
    default:
      return SettingsStore::SaveFailure::kOther;
  }
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link with a missing target still counts as
  // present and its name is not taken for a free one.
  return ::lstat(path.c_str(), &st) == 0;
}

// The values of a settings file, or null when the bytes are not one.
RefDictionary* parseSettings(const unsigned char* data, size_t size) {
  // A zero-length file counts as damaged without reaching the parser, and load() goes on to the
  // copy.
  RefDictionary* loaded = data && size ? PropertyList::dictionaryWithData(data, size) : nullptr;
  if (loaded) dropUnwritable(loaded);
  return loaded;
}

RefDictionary* parseSettings(const std::vector<unsigned char>& bytes) {
  return parseSettings(bytes.data(), bytes.size());
}

// The "<name>.bad-N" entries beside path, oldest first: by N, with numbers too long to count (not
// ours) taken as the oldest, so that they too fall under the cap.
struct Aside {
  long long number;  // -1 when too long to count
  std::string digits;
};

std::vector<Aside> asideEntries(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".bad-";
  std::vector<Aside> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    entries.push_back({digits.size() > 18 ? -1 : std::stoll(digits), digits});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const Aside& a, const Aside& b) {
    return a.number != b.number ? a.number < b.number : a.digits < b.digits;
  });
  return entries;
}

// Moves a damaged file (or whatever stands in its place) aside under a new number, so that no
// earlier damaged file is ever overwritten, and keeps only the newest few.
void setAside(const std::string& path, const char* what) {
  std::vector<Aside> entries = asideEntries(path);
  long long next = entries.empty() || entries.back().number < 0 ? 1 : entries.back().number + 1;
  std::string aside = path + ".bad-" + std::to_string(next);
  while (exists(aside)) aside = path + ".bad-" + std::to_string(++next);
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    logError("SettingsStore: %s is damaged and could not be moved aside", what);
    return;
  }
  logError("SettingsStore: %s is damaged; kept aside as %s", what, aside.c_str());
  entries.push_back({next, std::to_string(next)});
  for (size_t i = 0; i + SettingsStore::kKeptAside < entries.size(); ++i) {
    std::string old = path + ".bad-" + entries[i].digits;
    if (::unlink(old.c_str()) != 0 && ::rmdir(old.c_str()) != 0)
      logWarning("SettingsStore: an old damaged file could not be removed: %s", old.c_str());
  }
}

bool notAllowed(int error) {
  return error == EACCES || error == EPERM;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
  static SettingsStore instance;
  return instance;
}

SettingsStore::~SettingsStore() {
  releaseAndClear(values_);
  releaseAndClear(copyValues_);
}

std::string SettingsStore::getFilePath() const {
  return filePath_.empty() ? FileUtils::shared().getWritablePath() + kFileName : filePath_;
}

void SettingsStore::setFilePath(const std::string& path) {
  filePath_ = path;
  releaseAndClear(values_);
  notices_.clear();
  saveFailureTold_ = false;
  valueRestoredTold_ = valueResetTold_ = false;
  lastSaveFailure_ = SaveFailure::kNone;
}

void SettingsStore::reload() {
  releaseAndClear(values_);
  notices_.clear();
  saveFailureTold_ = false;
  valueRestoredTold_ = valueResetTold_ = false;
  lastSaveFailure_ = SaveFailure::kNone;
  values();
}

RefDictionary* SettingsStore::values() {
  if (values_) return values_;
  RefDictionary* loaded = load();
  // A null result becomes an empty dictionary, so load(), with its file moves and notices, does
  // not run again at the next lookup.
  values_ = loaded ? loaded : RefDictionary::create();
  values_->retain();
  return values_;
}

RefDictionary* SettingsStore::load() {
  FileUtils& files = FileUtils::shared();
  const std::string path = getFilePath();
  const std::string copy = getCopyPath();
  files.removeLeftoverTemporaries(path);
  files.removeLeftoverTemporaries(copy);
  releaseAndClear(copyValues_);
  readOnly_ = false;

  const bool hadFile = exists(path);
  if (hadFile) {
    std::vector<unsigned char> bytes;
    int error = 0;
    const bool read = files.readFile(path, &bytes, kMaxFileBytes, &error);
    if (!read && notAllowed(error)) return refuseUnreadable("the settings file", copy);
    if (RefDictionary* loaded = read ? parseSettings(bytes) : nullptr) {
      followWithCopy(bytes);
      return loaded;
    }
    setAside(path, "the settings file");
  }
  if (!exists(copy)) {
    if (hadFile) {
      logError("SettingsStore: no last good copy; starting from the defaults");
      notify(Notice::kResetToDefaults);
    }
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  int error = 0;
  const bool read = files.readFile(copy, &bytes, kMaxFileBytes, &error);
  if (!read && notAllowed(error)) return refuseUnreadable("the last good copy of the settings", "");
  if (RefDictionary* loaded = read ? parseSettings(bytes) : nullptr) {
    // Put back as the file at once: a run that ends before its first save still starts from it next time.
    if (!files.writeFileAtomically(path, bytes.data(), bytes.size()))
      logWarning("SettingsStore: the settings file could not be restored from its copy");
    logError("SettingsStore: the settings were read from the last good copy");
    notify(Notice::kRestoredFromCopy);
    return loaded;
  }
  setAside(copy, "the last good copy of the settings");
  logError("SettingsStore: starting from the defaults");
  notify(Notice::kResetToDefaults);
  return nullptr;
}

void SettingsStore::followWithCopy(const std::vector<unsigned char>& bytes) {
  FileUtils& files = FileUtils::shared();
  const std::string copy = getCopyPath();
  // Anything but a file in the copy's place (a folder, a FIFO) would keep every copy from being
  // written, and one later damage would then lose everything: it is set aside, and the player told.
  struct stat st;
  if (::lstat(copy.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    setAside(copy, "the last good copy of the settings");
    notify(Notice::kCopySetAside);
  }
  // The copy follows the file that was read, so that it is good even if it was never written. What
  // it held before stays in memory for the run: a single damaged value can be taken from it.
  std::vector<unsigned char> copied;
  if (files.readFile(copy, &copied, kMaxFileBytes) && copied == bytes) return;
  if (RefDictionary* older = parseSettings(copied)) assignRetained(copyValues_, older);
  if (!files.writeFileAtomically(copy, bytes.data(), bytes.size()))
    logWarning("SettingsStore: the last good copy could not be written");
}

RefDictionary* SettingsStore::refuseUnreadable(const char* what, const std::string& fallback) {
  // Not damage: the file may be whole, only not ours to read now. It is neither set aside nor
  // written over; the run goes on from the copy or the defaults and saves nothing.
  logError("SettingsStore: %s exists but may not be read; nothing will be saved over it", what);
  readOnly_ = true;
  saveFailureTold_ = true;
  notify(Notice::kUnreadable);
  std::vector<unsigned char> bytes;
  if (!fallback.empty() && FileUtils::shared().readFile(fallback, &bytes, kMaxFileBytes)) {
    if (RefDictionary* loaded = parseSettings(bytes)) {
      logError("SettingsStore: the settings were read from the last good copy");
      return loaded;
    }
  }
  return nullptr;
}

void SettingsStore::notify(Notice notice) {
  notices_.push_back(notice);
  NotificationCenter::shared().postNotification(kNoticeNotification);
}

bool SettingsStore::getCopyStringForKey(const std::string& key, std::string* value) {
  values();  // the copy is read with the file
  auto* text = copyValues_ ? dynamic_cast<RefString*>(copyValues_->objectForKey(key)) : nullptr;
  if (!text || !value) return false;
  *value = text->getString();
  return true;
}

void SettingsStore::reportDamagedValue(const std::string& key, bool restoredFromCopy) {
  logError("SettingsStore: the stored value %s is damaged; %s", key.c_str(),
           restoredFromCopy ? "the last good copy's is used" : "its default is used");
  bool& told = restoredFromCopy ? valueRestoredTold_ : valueResetTold_;
  if (!told) notify(restoredFromCopy ? Notice::kValueRestored : Notice::kValueReset);
  told = true;
}

std::vector<SettingsStore::Notice> SettingsStore::takeNotices() {
  std::vector<Notice> out;
  // The swap empties the queue as it is handed over, so no notice is returned twice.
  out.swap(notices_);
  return out;
}

std::string SettingsStore::serialize() {
  return PropertyList::toXml(values());
}

bool SettingsStore::loadFromData(const unsigned char* data, size_t size) {
  releaseAndClear(values_);
  RefDictionary* loaded = parseSettings(data, size);
  // Bytes that do not parse still replace the old values. The empty dictionary also keeps the next
  // lookup from loading the file.
  values_ = loaded ? loaded : RefDictionary::create();
  values_->retain();
  return loaded != nullptr;
}

RefObject* SettingsStore::find(const std::string& key) {
  return values()->objectForKey(key);
}

void SettingsStore::store(const std::string& key, RefObject* value) {
  // The typed setters all pass through here, so a bad key is refused in one place, and the
  // dictionary stays as it was.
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
  // The bounds are tested before the cast because converting a double outside int's range is
  // undefined; 3e9 gives 2147483647.
  if (d >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 alone does not fit an int.
  if (d <= -2147483648.0) return -2147483647 - 1;
  // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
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
    // Seventeen significant digits bring back the same double when read again, at the price of 0.1
    // showing as 0.10000000000000001. The longest result has about 24 characters, well within the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
  }
  return defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
  store(key, RefBool::create(value));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
  store(key, RefInteger::create(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
  store(key, RefFloat::create(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
  store(key, RefDouble::create(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
  // Checked before store(), so a refused text leaves the key's earlier value in place.
  if (!xmlCanCarry(value)) {
    logError("SettingsStore: a value holding control characters is not stored");
    return;
  }
  store(key, RefString::create(value));
}

bool SettingsStore::hasKey(const std::string& key) {
  return find(key) != nullptr;
}

void SettingsStore::removeKey(const std::string& key) {
  values()->removeObjectForKey(key);
}

bool SettingsStore::flush() {
  std::string xml = serialize();
  if (readOnly_) {
    logError("SettingsStore: the settings file may not be read, so it is not written over");
    lastSaveFailure_ = SaveFailure::kNotAllowed;
    return false;
  }
  int error = 0;
  bool saved = !xml.empty() && FileUtils::shared().writeFileAtomically(getFilePath(), xml.data(), xml.size(), &error);
  lastSaveFailure_ = saved ? SaveFailure::kNone : xml.empty() ? SaveFailure::kOther : saveFailureFor(error);
  if (!saved) {
    logError(xml.empty() ? "SettingsStore: the settings cannot be written"
                         : "SettingsStore: flushing the settings failed");
    if (!saveFailureTold_) notify(Notice::kSaveFailed);
    saveFailureTold_ = true;
    return false;
  }
  // The values are saved; a copy that could not follow is brought up to date at the next start.
  if (!FileUtils::shared().writeFileAtomically(getCopyPath(), xml.data(), xml.size()))
    logWarning("SettingsStore: the last good copy could not be written");
  return true;
}

}  // namespace engine
