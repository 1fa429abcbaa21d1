// The process-wide owner of the application, settings and player records and of the host's banner state.
#pragma once

class AppInfo;
class AppSetting;
class GameUser;

class DataSource {
 public:
  // Created on first use; lives for the whole process.
  static DataSource* sharedDataSource();
  // Saves the records when the data source exists; does nothing otherwise.
  static void saveDataSource();

  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  AppInfo* getAppInfo() const { return appInfo_; }
  AppSetting* getAppSetting() const { return appSetting_; }
  GameUser* getGameUser() const { return gameUser_; }

  bool getDidReceiveAd() const { return didReceiveAd_; }
  void setDidReceiveAd(bool v) { didReceiveAd_ = v; }
  // In screen pixels, as the host reports it; handed to the screen profile, which keeps it.
  float getAdHeight() const;
  void setAdHeight(float h);

  // The three records, then one flush of the settings store.
  void save();

 private:
  DataSource();

  AppInfo* appInfo_ = nullptr;
  AppSetting* appSetting_ = nullptr;
  GameUser* gameUser_ = nullptr;
  bool didReceiveAd_ = false;
};
