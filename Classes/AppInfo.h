// The application record: version, launch count, rating and prompt flags, stored plainly.
#pragma once
#include <string>

class AppInfo {
 public:
  // Reads the record from the settings store.
  AppInfo();

  // Stores the host's current version when it differs from the stored one (and forgets that the
  // free-wall alert was shown); true when it changed. The change is written by the next save.
  bool updateVersion();
  std::string getCurrentAppVersion() const;
  const std::string& getVersion() const { return version_; }

  unsigned int getOpenNumber() const { return openNumber_; }
  void setOpenNumber(unsigned int n) { openNumber_ = n; }
  bool getDidRate() const { return didRate_; }
  void setDidRate(bool v) { didRate_ = v; }
  bool getDidShowFreeWallAlert() const { return didShowFreeWallAlert_; }
  void setDidShowFreeWallAlert(bool v) { didShowFreeWallAlert_ = v; }
  bool getNeverShowFreeWallTip() const { return neverShowFreeWallTip_; }
  void setNeverShowFreeWallTip(bool v) { neverShowFreeWallTip_ = v; }
  bool getIsFirstLaunch() const { return isFirstLaunch_; }
  void setIsFirstLaunch(bool v) { isFirstLaunch_ = v; }

  void save(bool flush);

 private:
  std::string version_;
  unsigned int openNumber_ = 0;
  bool didRate_ = false;
  bool didShowFreeWallAlert_ = false;
  bool neverShowFreeWallTip_ = false;
  bool isFirstLaunch_ = true;
};
