// Reading and writing the sound setting.
#include "AppSetting.h"

#include "services/SettingsStore.h"

using engine::SettingsStore;

// Reads the sound flag once, on when nothing is stored; later changes stay in memory until save.
AppSetting::AppSetting() : isSoundOn_(SettingsStore::shared().getBoolForKey("as100", true)) {}

void AppSetting::save(bool flush) {
  SettingsStore::shared().setBoolForKey("as100", isSoundOn_);
  if (flush) SettingsStore::shared().flush();
}
