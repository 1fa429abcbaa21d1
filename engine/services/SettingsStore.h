// Typed settings by key, kept in memory and written to one XML file in the writable folder on flush.
#pragma once
#include <string>

namespace engine {

class RefDictionary;
class RefObject;

// Used from the main thread. The file is a property list, replaced atomically on flush, so a crash
// leaves either the previous or the new complete file. A damaged file is moved aside to
// "<name>.bad" and the store starts empty. A value read that no file could carry (a control
// character named by a character reference) is dropped on its own, with a log line.
class SettingsStore {
 public:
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

  // Writes every value; false (and a log line) when the file could not be written.
  bool flush();

  // The file in use; by default "Settings.xml" in FileUtils' writable folder.
  std::string getFilePath() const;
  // Switches to another file; its values are read on next use. Unflushed values are dropped.
  void setFilePath(const std::string& path);
  // Drops the values in memory and reads the file again, as a restarted program would.
  void reload();

 private:
  SettingsStore() = default;
  RefDictionary* values();
  RefObject* find(const std::string& key);
  void store(const std::string& key, RefObject* value);

  std::string filePath_;
  RefDictionary* values_ = nullptr;
};

}  // namespace engine
