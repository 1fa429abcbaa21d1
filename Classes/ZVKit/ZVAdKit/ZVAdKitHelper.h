// The cross-promotion kit's controller: its saved state, the daily list refresh, which featured game
// the alert shows and when, install clicks and the install rewards.
#pragma once
#include "ZVAdRequestManagerDelegate.h"
#include "ZVAdUnit.h"
#include "base/RefObject.h"

namespace engine {
class Node;
class RefArray;
class RefDictionary;
}  // namespace engine

namespace zorviks {

class ZVAdAlertBase;
class ZVAdDate;
class ZVAdRequestManager;

class ZVAdKitHelper : public engine::RefObject, public ZVAdRequestManagerDelegate {
 public:
  static constexpr int kListLifetimeSeconds = 86399;
  static constexpr int kRate2Interval = 3599;
  static constexpr int kRate3Interval = 86399;

  // Made (from the online value and the data file) on the first call; kept for the whole run.
  static ZVAdKitHelper* sharedAdKitHelper();
  static void saveAdKitData();
  static void checkReward();
  static int getPlatform() { return 3; }
  // "<writable folder>zvadkitdata.bin".
  static std::string dataFilePath();

  // A controller built the same way as the shared one (autoreleased); for a restart in tests.
  static ZVAdKitHelper* create();
  ZVAdKitHelper() = default;
  ~ZVAdKitHelper() override;
  bool init();

  void prepareFeatureGames();
  bool showFeatureAlert(ZVAdAlertBase* alert, engine::Node* node) { return showFeatureAlert(alert, node, false); }
  bool showFeatureAlert(ZVAdAlertBase* alert, engine::Node* node, bool onRequest);
  void clickedToInstallAdUnit(ZVAdType type, ZVAdUnit* unit);
  void save();
  void check();
  bool isGetReward(ZVAdUnit* unit) const;
  int getFeatureAlertDisplayRate() const { return displayRate_; }

  void didLoadFeatureListFailed(const char* error) override;
  void didLoadFeatureList(engine::RefArray* units) override;
  void didLoadWallListFailed(const char* error) override;
  void didLoadWallList(engine::RefArray* units) override;

  engine::RefDictionary* getClickedUnits() const { return clickedUnits_; }
  engine::RefArray* getRewardedUnitIDs() const { return rewardedUnitIDs_; }
  engine::RefArray* getFeatureUnitList() const { return featureUnitList_; }
  engine::RefArray* getWallUnitList() const { return wallUnitList_; }
  ZVAdDate* getUpdateFeatureListDate() const { return updateFeatureListDate_; }
  ZVAdDate* getShowFeatureAlertDate() const { return showFeatureAlertDate_; }
  int getFeatureGameIndex() const { return featureGameIndex_; }
  ZVAdRequestManager* getRequestManager() const { return requestManager_; }

 private:
  void load();

  int displayRate_ = 0;
  engine::RefDictionary* clickedUnits_ = nullptr;
  engine::RefArray* rewardedUnitIDs_ = nullptr;
  engine::RefArray* featureUnitList_ = nullptr;
  engine::RefArray* wallUnitList_ = nullptr;
  ZVAdDate* updateFeatureListDate_ = nullptr;
  ZVAdDate* showFeatureAlertDate_ = nullptr;
  int featureGameIndex_ = 0;
  ZVAdRequestManager* requestManager_ = nullptr;
};

}  // namespace zorviks
