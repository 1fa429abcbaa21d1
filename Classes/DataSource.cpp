// Creation of the records in their order, and saving them together.
#include "DataSource.h"

#include "AppInfo.h"
#include "AppSetting.h"
#include "GameUser.h"
#include "ResolutionHelper.h"
#include "services/SettingsStore.h"

namespace {
// Keeps one lazily built object that owns the three records, and saves them together through the
// settings store. Banner height is not held here but passed on to ResolutionHelper.
DataSource* g_instance = nullptr;
}

DataSource* DataSource::sharedDataSource() {
  // The pointer is set only after the constructor returns, so nothing run by the constructor may
  // call this: it would start a second instance.
  if (!g_instance) g_instance = new DataSource();
  return g_instance;
}

void DataSource::saveDataSource() {
  if (g_instance) g_instance->save();
}

DataSource::DataSource() {
  appInfo_ = new AppInfo();
  appSetting_ = new AppSetting();
  gameUser_ = new GameUser();
  appInfo_->updateVersion();
  // A new data source has heard of no banner yet.
  ResolutionHelper::setBannerPixels(0);
}

DataSource::~DataSource() {
  delete appInfo_;
  delete appSetting_;
  delete gameUser_;
  // Lets the next sharedDataSource() build a fresh object instead of returning a dangling pointer.
  if (g_instance == this) g_instance = nullptr;
  ResolutionHelper::setBannerPixels(0);
}

void DataSource::save() {
  appInfo_->save(false);
  appSetting_->save(false);
  gameUser_->save(false);
  engine::SettingsStore::shared().flush();
}

float DataSource::getAdHeight() const {
  return ResolutionHelper::getBannerPixels();
}

void DataSource::setAdHeight(float h) {
  ResolutionHelper::setBannerPixels(h);
}
