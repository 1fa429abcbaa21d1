// The kit controller: state from and to "zvadkitdata.bin", list refresh, alert choice, clicks, rewards.
#include "ZVAdKitHelper.h"

#include <vector>

#include "GameConfig.h"
#include "ZVAdAlertBase.h"
#include "ZVAdDate.h"
#include "ZVAdKitHost.h"
#include "ZVAdRequestManager.h"
#include "ZVCoder.h"
#include "ZVKeyedArchiver.h"
#include "ZVNumber.h"
#include "ZVPointWallHandler.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "nodes/Node.h"
#include "resources/FileUtils.h"

using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace zorviks {

namespace {

// Decides which featured game the alert shows and when, and pays for clicked games once they are
// installed. load() fills the state when a controller is made, and save() writes it back under the
// same keys. A list older than a day is downloaded through the request manager and arrives in
// didLoadFeatureList, and showFeatureAlert walks that list from featureGameIndex_. A click puts
// the unit in clickedUnits_; check() later moves its app id to rewardedUnitIDs_, which blocks a
// second reward and takes the game out of the alert's rotation. This pointer holds one retained
// reference to the shared controller.
ZVAdKitHelper* g_shared = nullptr;

// Falls back to the empty text for a null unit or name, so that the %s in an event format is not
// given a null pointer.
const char* englishName(ZVAdUnit* unit) {
  return unit && unit->getAppNameEn() ? unit->getAppNameEn()->getCString() : "";
}

// The format must hold exactly one %s, which takes the English name: "%s_Click" with the name
// "Foo" is reported as "Foo_Click".
void sendEvent(const char* eventId, const char* format, ZVAdUnit* unit) {
  RefString* label = RefString::createWithFormat(format, englishName(unit));
  ZVAdKitHost::event(eventId, label->getCString());
}

// Matches the whole text, so "1.0" or " 2" gives 0 just as a missing value does, and rate 0 keeps
// the alert from showing.
int rateFromText(RefString* text) {
  if (!text) return 0;
  const std::string& s = text->getString();
  if (s == "1") return 1;
  if (s == "2") return 2;
  if (s == "3") return 3;
  return 0;
}

// A unit or a date read back from its stored coder; null when the value is not a coder.
template <typename Coded>
Coded* fromCoder(RefObject* value) {
  // The cast also turns a missing key's null into null, so callers can pass a lookup's result
  // straight in.
  auto* coder = dynamic_cast<ZVCoder*>(value);
  if (!coder) return nullptr;
  Coded* object = Coded::create();
  object->initWithCoder(coder);
  return object;
}

// A missing or wrongly typed value gives an empty list rather than null, and elements that are not
// coders are skipped while the rest keep their order.
RefArray* unitsFromCoders(RefObject* value) {
  RefArray* units = RefArray::create();
  if (auto* array = dynamic_cast<RefArray*>(value))
    for (RefObject* element : *array)
      if (ZVAdUnit* unit = fromCoder<ZVAdUnit>(element)) units->addObject(unit);
  return units;
}

// Seconds since the date, or "long ago" when there is none.
bool within(ZVAdDate* date, int seconds) {
  // With no date nothing has happened yet, so the interval counts as over: the first download or
  // alert is not held back.
  if (!date) return false;
  // The limit itself still counts as within. With 86399, a date 86399 seconds old is within and
  // one 86400 seconds old, a full day, is not.
  return ZVAdDate::create()->secondsSinceDate(date) <= seconds;
}

}  // namespace

ZVAdKitHelper* ZVAdKitHelper::sharedAdKitHelper() {
  if (!g_shared) {
    g_shared = create();
    // create() returns an autoreleased object, so this reference is what keeps the controller
    // alive after the pool drains.
    if (g_shared) g_shared->retain();
  }
  return g_shared;
}

// Does not create the controller: before the first sharedAdKitHelper() call there is no loaded
// state to write, and the stored file is left as it is.
void ZVAdKitHelper::saveAdKitData() {
  if (g_shared) g_shared->save();
}

void ZVAdKitHelper::checkReward() {
  if (g_shared) g_shared->check();
}

std::string ZVAdKitHelper::dataFilePath() {
  return engine::FileUtils::shared().getWritablePath() + "zvadkitdata.bin";
}

ZVAdKitHelper* ZVAdKitHelper::create() {
  return engine::createAutoreleased<ZVAdKitHelper>();
}

ZVAdKitHelper::~ZVAdKitHelper() {
  // The manager keeps a plain pointer to its delegate. Clearing it first means that a manager
  // still held elsewhere cannot call back into a destroyed controller.
  if (requestManager_) requestManager_->setDelegate(nullptr);
  engine::releaseAndClear(requestManager_);
  engine::releaseAndClear(clickedUnits_);
  engine::releaseAndClear(rewardedUnitIDs_);
  engine::releaseAndClear(featureUnitList_);
  engine::releaseAndClear(wallUnitList_);
  engine::releaseAndClear(updateFeatureListDate_);
  engine::releaseAndClear(showFeatureAlertDate_);
}

bool ZVAdKitHelper::init() {
  // Read once per controller, so a later change of the online value takes effect with the next
  // controller made.
  displayRate_ = rateFromText(ZVAdKitHost::configParams("ZVAdKitFeatureAlertDisplay"));
  load();
  return true;
}

void ZVAdKitHelper::load() {
  // Writes killed before their rename leave temporary files beside the data file and the icons.
  engine::FileUtils::shared().removeLeftoverTemporaries(dataFilePath());
  const std::string icons = ZVAdKitHost::kitFolderPath();
  // With an unknown folder the path would be just "/", the root of the file system, so the cleanup
  // is skipped.
  if (!icons.empty()) engine::FileUtils::shared().removeLeftoverTemporaries(icons + "/");
  RefDictionary* data = ZVKeyedArchiver::unarchiveFromFile(RefString::create(GameConfig::shared().getAdKitDataKey()),
                                                           RefString::create(dataFilePath()));
  // The containers are made before the null check below, so after load() they exist even when
  // there was no readable data file.
  engine::assignRetained(clickedUnits_, RefDictionary::create());
  engine::assignRetained(rewardedUnitIDs_, RefArray::create());
  engine::assignRetained(featureUnitList_, RefArray::create());
  engine::assignRetained(wallUnitList_, RefArray::create());
  engine::releaseAndClear(updateFeatureListDate_);
  engine::releaseAndClear(showFeatureAlertDate_);
  featureGameIndex_ = 0;
  if (!data) return;

  // Clicks are keyed by app id text; entries with an integer key or a value that is not a coder
  // are skipped.
  if (auto* clicked = dynamic_cast<RefDictionary*>(data->objectForKey("clickedUnits")))
    for (const auto& entry : clicked->entries())
      if (!entry.key.isInteger)
        if (ZVAdUnit* unit = fromCoder<ZVAdUnit>(entry.value)) clickedUnits_->setObject(unit, entry.key.text);
  // Only texts can be rewarded ids; anything else in a foreign file is dropped.
  if (auto* ids = dynamic_cast<RefArray*>(data->objectForKey("rewardedUnitIDs")))
    for (RefObject* id : *ids)
      if (dynamic_cast<RefString*>(id)) rewardedUnitIDs_->addObject(id);
  engine::assignRetained(featureUnitList_, unitsFromCoders(data->objectForKey("featureUnitList")));
  engine::assignRetained(wallUnitList_, unitsFromCoders(data->objectForKey("wallUnitList")));
  engine::assignRetained(updateFeatureListDate_, fromCoder<ZVAdDate>(data->objectForKey("updateFeatureListDate")));
  engine::assignRetained(showFeatureAlertDate_, fromCoder<ZVAdDate>(data->objectForKey("showFeatureAlertDate")));
  // The range is not checked here because the list may still change; showFeatureAlert checks the
  // index before using it.
  if (auto* index = dynamic_cast<ZVNumber*>(data->objectForKey("featureGameIndex")))
    featureGameIndex_ = index->intValue();
}

// The keys must stay the same as those load() reads. A null date is left out, which load() turns
// back into "no date".
void ZVAdKitHelper::save() {
  RefDictionary* data = RefDictionary::create();
  if (clickedUnits_) data->setObject(clickedUnits_, "clickedUnits");
  if (rewardedUnitIDs_) data->setObject(rewardedUnitIDs_, "rewardedUnitIDs");
  if (featureUnitList_) data->setObject(featureUnitList_, "featureUnitList");
  if (wallUnitList_) data->setObject(wallUnitList_, "wallUnitList");
  if (updateFeatureListDate_) data->setObject(updateFeatureListDate_, "updateFeatureListDate");
  if (showFeatureAlertDate_) data->setObject(showFeatureAlertDate_, "showFeatureAlertDate");
  data->setObject(ZVNumber::create(featureGameIndex_), "featureGameIndex");
  // A failed write is logged and leaves the state in memory as it was, so a later save can try
  // again.
  if (!ZVKeyedArchiver::archiveDictionarytoFile(data, RefString::create(GameConfig::shared().getAdKitDataKey()),
                                                RefString::create(dataFilePath())))
    engine::logWarning("ZVAdKitHelper: the kit's data file could not be written");
}

void ZVAdKitHelper::prepareFeatureGames() {
  // The date is set by a finished download, not by a request, so after a failure the next call
  // asks again.
  if (within(updateFeatureListDate_, kListLifetimeSeconds)) return;
  if (!requestManager_) {
    requestManager_ = ZVAdRequestManager::create();
    requestManager_->retain();
    // The delegate has to be in place before the download starts, or its result would reach
    // nobody.
    requestManager_->setDelegate(this);
  }
  requestManager_->loadFeatureList();
}

void ZVAdKitHelper::didLoadFeatureList(RefArray* units) {
  // Stamped for an empty or null result too, so a server with no games is not asked again for a
  // day.
  engine::assignRetained(updateFeatureListDate_, ZVAdDate::create());
  engine::assignRetained(featureUnitList_, units ? units : RefArray::create());
  // The old index pointed into the replaced list.
  featureGameIndex_ = 0;
}

// Keeps the old list, index and date, so the games already known can still be shown.
void ZVAdKitHelper::didLoadFeatureListFailed(const char*) {}
void ZVAdKitHelper::didLoadWallListFailed(const char*) {}
void ZVAdKitHelper::didLoadWallList(RefArray*) {}

// Returns true when a game was handed to the alert. onRequest skips the waiting time but accepts
// only units that pay points.
bool ZVAdKitHelper::showFeatureAlert(ZVAdAlertBase* alert, engine::Node* node, bool onRequest) {
  if (!alert || !node) return false;
  // The download started here serves a later call; this one shows nothing.
  if (!featureUnitList_ || featureUnitList_->empty()) {
    prepareFeatureGames();
    return false;
  }
  if (displayRate_ == 0) return false;
  // Rate 1 has no waiting time. Rate 2 blocks up to 3599 seconds after the last alert and allows
  // the next at 3600; rate 3 does the same with 86399 and 86400.
  if (!onRequest) {
    if (displayRate_ == 2 && within(showFeatureAlertDate_, kRate2Interval)) return false;
    if (displayRate_ == 3 && within(showFeatureAlertDate_, kRate3Interval)) return false;
  }
  // Showing the last of three games leaves the index at 3, which wraps to 0 here; a bad index from
  // the data file is caught as well.
  if (featureGameIndex_ < 0 || static_cast<size_t>(featureGameIndex_) >= featureUnitList_->count())
    featureGameIndex_ = 0;

  // The list is kept alive by this controller; the walk holds its own references to what it drops.
  std::vector<ZVAdUnit*> drop;
  ZVAdUnit* chosen = nullptr;
  for (size_t i = static_cast<size_t>(featureGameIndex_); i < featureUnitList_->count(); ++i) {
    auto* unit = dynamic_cast<ZVAdUnit*>(featureUnitList_->objectAtIndex(i));
    if (!unit) continue;
    // Units without points are passed over but stay in the list for automatic alerts. The negated
    // test also passes over NaN.
    if (onRequest && !(unit->getPoints() > 0.0f)) continue;
    bool own = unit->getAppID() && unit->getAppID()->getString() == ZVAdRequestManager::kOwnAppID;
    if (own || unit->isInstalled() || isGetReward(unit)) {
      // Removal waits until the walk is over, because taking an element out now would shift the
      // ones after it.
      drop.push_back(unit);
      continue;
    }
    chosen = unit;
    featureGameIndex_ = static_cast<int>(i);
    break;
  }
  // Keeps the unit alive until the alert has been shown, even if the list lets go of it meanwhile.
  if (chosen) chosen->retain();
  for (ZVAdUnit* unit : drop) featureUnitList_->removeObject(unit);
  // The walk does not wrap. If it starts at index 2 of three games and that one is installed, this
  // call shows nothing and the next starts at 0.
  if (!chosen) {
    featureGameIndex_ = 0;
    return false;
  }
  featureGameIndex_ += 1;
  sendEvent("ZVAdKitFeatured", "%s_Display", chosen);
  // Requested alerts set the date too, so they also put off the next automatic one.
  engine::assignRetained(showFeatureAlertDate_, ZVAdDate::create());
  alert->reload(chosen);
  alert->showInNode(node);
  chosen->release();
  return true;
}

void ZVAdKitHelper::clickedToInstallAdUnit(ZVAdType type, ZVAdUnit* unit) {
  if (!unit) return;
  // The type stays with the unit and is stored with it, so check() can name the right event even
  // after a restart.
  unit->setAdType(type);
  sendEvent(type != kZVAdTypeFeature ? "ZVAdKitPointWall" : "ZVAdKitFeatured", "%s_Click", unit);
  RefString* appId = unit->getAppID();
  // The first click's unit is kept, so later clicks on the same game send their event but change
  // nothing here. A unit without an app id is not recorded and so earns no reward.
  if (appId && clickedUnits_ && !clickedUnits_->objectForKey(appId->getString()))
    clickedUnits_->setObject(unit, appId->getString());
}

// Settles clicked games: those already rewarded are just forgotten, newly installed ones are
// rewarded, and the others wait for a later call.
void ZVAdKitHelper::check() {
  if (!clickedUnits_ || clickedUnits_->count() == 0) return;
  // Keys are collected first, since removing entries inside the loop would change the container
  // being walked.
  std::vector<std::string> remove;
  RefArray* payments = RefArray::create();
  for (const auto& entry : clickedUnits_->entries()) {
    auto* unit = dynamic_cast<ZVAdUnit*>(entry.value);
    if (!unit || entry.key.isInteger) continue;
    if (isGetReward(unit)) {
      remove.push_back(entry.key.text);
    } else if (unit->isInstalled()) {
      remove.push_back(entry.key.text);
      if (unit->getPoints() > 0.0f) payments->addObject(unit);
      // Recorded for units without points as well, and at once, so a second entry with the same id
      // in this pass is not paid again.
      if (unit->getAppID()) rewardedUnitIDs_->addObject(unit->getAppID());
      sendEvent(unit->getAdType() != kZVAdTypeFeature ? "ZVAdKitPointWall" : "ZVAdKitFeatured", "%s_Install", unit);
    }
  }
  for (const std::string& key : remove) clickedUnits_->removeObjectForKey(key);
  if (payments->count() > 0) {
    // One call for the whole batch gives the player one alert with the total. The save follows so
    // that the paid ids are stored soon after the points.
    ZVPointWallHandler::didRecievePoint(payments, kZVAdPlatformAdKit);
    save();
  }
}

bool ZVAdKitHelper::isGetReward(ZVAdUnit* unit) const {
  if (!unit || !unit->getAppID() || !rewardedUnitIDs_) return false;
  for (RefObject* id : *rewardedUnitIDs_)
    if (auto* text = dynamic_cast<RefString*>(id))
      if (text->getString() == unit->getAppID()->getString()) return true;
  return false;
}

}  // namespace zorviks
