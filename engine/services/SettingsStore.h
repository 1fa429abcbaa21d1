// Typed settings by key, kept in memory and written to one XML file in the writable folder on flush.
#pragma once
#include <string>
#include <vector>

namespace engine {

class RefDictionary;
class RefObject;

// Used from the main thread. The file is a property list, replaced atomically on flush, so a crash
// leaves either the previous or the new complete file. Beside it, "<name>.last" holds the last file
// that was read or written whole. A damaged file (unreadable, not a settings file, or larger than
// kMaxFileBytes) is moved aside to "<name>.bad-N", never over an earlier one, the newest kKeptAside
// kept; then the last good copy is read, and when that is damaged too, the store starts empty. A
// FIFO, folder or device in either place counts as damage and is never waited on. A file that exists
// but may not be read is not damage: it is left alone, and nothing is written that run. A value read
// that no file could carry (a control character named by a character reference) is dropped on its
// own, with a log line.
class SettingsStore {
 public:
  // What the player should be told about their saved values; each is handed out once.
  enum class Notice {
    kRestoredFromCopy,  // the file was damaged; the last good copy was read (at most one save lost)
    kResetToDefaults,   // the file and its copy were damaged; the defaults are in use
    kSaveFailed,        // a flush failed (the first time in this run only); the stored files are unharmed
    kCopySetAside,      // something that was not a file stood in the copy's place; set aside, a new copy made
    kUnreadable,        // the file (or the copy needed) may not be read: left as it is, nothing is saved this run
    kValueRestored,     // a single stored value was damaged; the last good copy's was taken (once a run)
    kValueReset,        // a single stored value was damaged and no copy held a sound one: its default (once a run)
  };
  // Why the latest flush failed, as the file system told it.
  enum class SaveFailure {
    kNone,        // the latest flush succeeded, or there was none
    kNoSpace,     // the disk or the user's quota is full
    kNotAllowed,  // the folder or file may not be written (permissions, a read-only disk)
    kFolderGone,  // the data folder no longer exists
    kOther,       // an I/O error, or values that cannot be written
  };
  // Posted through the NotificationCenter (no object) whenever a notice is added, so that whoever tells
  // the player needs no polling; the notice itself is collected with takeNotices.
  static constexpr const char* kNoticeNotification = "SettingsStoreNotice";
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr int kKeptAside = 5;

  static SettingsStore& shared();
  ~SettingsStore();

  // A stored value of another kind is converted (an integer read as a bool is "not zero", a string
  // read as a number is its leading number); a missing key gives the default.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  // Text XML cannot carry (control characters other than tab, line feed and carriage return) is
  // refused with a log line, so that one bad value can never make every later flush fail.
  void setStringForKey(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key);
  void removeKey(const std::string& key);

  // Writes every value, then the last good copy; false (and a log line) when the file could not be
  // written, in which case the files on disk are as they were.
  bool flush();
  // Whether the latest flush failed: what is in memory since the last good flush is not on disk.
  bool lastFlushFailed() const { return lastSaveFailure_ != SaveFailure::kNone; }
  SaveFailure lastSaveFailure() const { return lastSaveFailure_; }
  // A stored value as the last good copy held it at start, when that copy differed from the file read
  // (a single damaged value can be taken from it); false when the copy held no text under the key.
  bool getCopyStringForKey(const std::string& key, std::string* value);
  // Told by the reader of a value it found damaged (its own rules: not a number, out of range): logged
  // by key, and told to the player once a run.
  void reportDamagedValue(const std::string& key, bool restoredFromCopy);
  // Notices not handed out yet, oldest first (reading the file happens on the first use of a value).
  std::vector<Notice> takeNotices();

  // In memory, for tools and fuzzing: the bytes a flush would write (empty when a value cannot be
  // written), and the values read from bytes as a start reading that file would (false, and no
  // values, when they are not a settings file). Neither touches a file.
  std::string serialize();
  bool loadFromData(const unsigned char* data, size_t size);

  // The file in use; by default "Settings.xml" in FileUtils' writable folder.
  std::string getFilePath() const;
  // Switches to another file; its values are read on next use. Unflushed values are dropped.
  void setFilePath(const std::string& path);
  // Drops the values in memory and reads the file again, as a restarted program would.
  void reload();
  std::string getCopyPath() const { return getFilePath() + ".last"; }

 private:
  SettingsStore() = default;
  RefDictionary* values();
  RefObject* find(const std::string& key);
  void store(const std::string& key, RefObject* value);
  RefDictionary* load();
  void followWithCopy(const std::vector<unsigned char>& bytes);
  RefDictionary* refuseUnreadable(const char* what, const std::string& fallback);
  void notify(Notice notice);

  std::string filePath_;
  RefDictionary* values_ = nullptr;
  RefDictionary* copyValues_ = nullptr;  // the copy's values when it differed from the file read
  bool readOnly_ = false;                // a file was there that may not be read: nothing is written
  std::vector<Notice> notices_;
  bool saveFailureTold_ = false;
  bool valueRestoredTold_ = false;
  bool valueResetTold_ = false;
  SaveFailure lastSaveFailure_ = SaveFailure::kNone;
};

}  // namespace engine
