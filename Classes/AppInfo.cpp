// Reading and writing the application record under "ai100" to "ai105".
#include "AppInfo.h"

#include "HostBridge.h"
#include "base/RefString.h"
#include "services/SettingsStore.h"

using engine::SettingsStore;

// Loads all six values when constructed. Later changes stay in memory until save writes the six
// back under the same keys. A missing key leaves the launch count at 0 and the flags off, except
// first launch, which starts on.
AppInfo::AppInfo() {
  SettingsStore& store = SettingsStore::shared();
  version_ = store.getStringForKey("ai100", "");
  openNumber_ = static_cast<unsigned int>(store.getIntegerForKey("ai102", 0));
  didRate_ = store.getBoolForKey("ai101", false);
  didShowFreeWallAlert_ = store.getBoolForKey("ai103", false);
  neverShowFreeWallTip_ = store.getBoolForKey("ai104", false);
  isFirstLaunch_ = store.getBoolForKey("ai105", true);
}

std::string AppInfo::getCurrentAppVersion() const {
  engine::RefString* version = ZVJniGetAppVersion();
  return version ? version->getString() : std::string();
}

bool AppInfo::updateVersion() {
  const std::string current = getCurrentAppVersion();
  // With "1.0" stored and "1.1" from the host, the first call stores "1.1", turns the alert flag
  // off and returns true; a second call finds them equal and changes nothing.
  if (current == version_) return false;
  version_ = current;
  didShowFreeWallAlert_ = false;
  return true;
}

void AppInfo::save(bool flush) {
  SettingsStore& store = SettingsStore::shared();
  store.setStringForKey("ai100", version_);
  store.setBoolForKey("ai101", didRate_);
  store.setIntegerForKey("ai102", static_cast<int>(openNumber_));
  store.setBoolForKey("ai103", didShowFreeWallAlert_);
  store.setBoolForKey("ai104", neverShowFreeWallTip_);
  store.setBoolForKey("ai105", isFirstLaunch_);
  if (flush) store.flush();
}
