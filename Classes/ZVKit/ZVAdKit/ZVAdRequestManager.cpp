// The featured-games download and the reading of its list, with the front-list order.
#include "ZVAdRequestManager.h"

#include "GameConfig.h"
#include "ZVAdKitHelper.h"
#include "ZVAdRequestManagerDelegate.h"
#include "ZVAdUnit.h"
#include "ZVJSON.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "services/HttpClient.h"
#include "services/HttpRequest.h"

using engine::RefArray;
using engine::RefDictionary;
using engine::RefString;

namespace zorviks {

// Fetches the featured-games text over HTTP and turns it into an ordered array of units for the
// delegate. loadFeatureList builds the URL and sends the request; its callback enters
// didLoadFeatureList, which checks the response, has unitsFromList parse the body and reports
// either units or an error. The loading flag spans send to answer and keeps downloads from
// overlapping. The delegate is a plain pointer that is not retained, so it must outlive the
// manager or be reset to null first.
ZVAdRequestManager* ZVAdRequestManager::create() {
  return engine::createAutoreleased<ZVAdRequestManager>();
}

// Trailing slashes of the server are dropped because each path starts with one: "host//" gives
// "host/FeaturedGames/Featured-Android.txt" for platform 3.
RefString* ZVAdRequestManager::getFeatureListUrl() {
  std::string server = GameConfig::shared().getFeaturedGamesServer();
  if (server.empty()) return RefString::create("");
  while (!server.empty() && server.back() == '/') server.pop_back();
  const char* path;
  switch (ZVAdKitHelper::getPlatform()) {
    case 1:
      path = "/FeaturedGames/Featured-iPhone.txt";
      break;
    case 2:
      path = "/FeaturedGames/Featured-iPad.txt";
      break;
    case 3:
      path = "/FeaturedGames/Featured-Android.txt";
      break;
    default:
      path = "/FeaturedGames/Featured-WP.txt";
      break;
  }
  return RefString::create(server + path);
}

RefString* ZVAdRequestManager::getWallListUrl() {
  return RefString::create("");
}

void ZVAdRequestManager::loadFeatureList() {
  if (loading_) return;
  RefString* url = getFeatureListUrl();
  if (url->empty()) {
    // No server configured: the kit stays empty and the game runs on.
    if (delegate_) delegate_->didLoadFeatureListFailed("");
    return;
  }
  // Set before send, so that an answer arriving during send would still clear it last.
  loading_ = true;
  engine::HttpRequest* request = engine::HttpRequest::create();
  request->setUrl(url->getString());
  request->setRequestType(engine::HttpRequest::Type::Get);
  request->setMaxBodyBytes(kMaxListBytes);
  // The manager stays alive until its answer arrived.
  retain();
  request->setResponseCallback([this](engine::HttpClient* client, engine::HttpResponse* response) {
    didLoadFeatureList(client, response);
    // Must stay the last step, since it may destroy the manager. It pairs with the retain before
    // the send, one release for one answer.
    release();
  });
  engine::HttpClient::getInstance()->send(request);
}

void ZVAdRequestManager::didLoadFeatureList(engine::HttpClient*, engine::HttpResponse* response) {
  // Cleared before the delegate is told, so the delegate can start another download from inside
  // its callback.
  loading_ = false;
  // Without a delegate nobody wants the result, so the body is not even parsed.
  if (!delegate_) return;
  if (!response) {
    delegate_->didLoadFeatureListFailed("");
    return;
  }
  if (!response->succeeded) {
    delegate_->didLoadFeatureListFailed(response->error.c_str());
    return;
  }
  std::string error;
  RefArray* units = unitsFromList(reinterpret_cast<const char*>(response->data.data()), response->data.size(), &error);
  if (!units) {
    engine::logWarning("ZVAdRequestManager: the featured-games list is not the expected JSON");
    delegate_->didLoadFeatureListFailed(error.c_str());
    return;
  }
  // The array is autoreleased, so a delegate that keeps it must retain it. It can be empty, which
  // still counts as success.
  delegate_->didLoadFeatureList(units);
}

RefArray* ZVAdRequestManager::unitsFromList(const char* text, size_t length, std::string* error) {
  // The body comes with a length and no promised terminator, so it is copied into a string before
  // c_str() is handed to the parser.
  std::string body = text ? std::string(text, length) : std::string();
  ZVJSON* json = ZVJSON::create();
  auto* root = dynamic_cast<RefDictionary*>(json->objectWithString(body.c_str()));
  // A null or wrongly typed value falls through both casts as null, so bad JSON, a root that is no
  // object and a missing array share one error path.
  auto* list = root ? dynamic_cast<RefArray*>(root->objectForKey("FeaturedGames")) : nullptr;
  if (!list) {
    if (error) *error = "Parser Failed";
    return nullptr;
  }
  RefArray* front = RefArray::create();
  RefArray* main = RefArray::create();
  size_t i = 0;
  if (list->count() > kMaxListEntries)
    engine::logWarning("ZVAdRequestManager: only the first %zu featured games are read", kMaxListEntries);
  for (engine::RefObject* element : *list) {
    // The index counts elements read, not units kept: of 250 elements the last 50 are ignored even
    // if many of the first 200 were left out.
    if (i >= kMaxListEntries) break;
    auto* entry = dynamic_cast<RefDictionary*>(element);
    if (entry) {
      ZVAdUnit* unit = ZVAdUnit::create(entry);
      // An entry without an app id could never be found installed or rewarded: it is left out.
      bool named = unit->getAppID() && !unit->getAppID()->empty();
      bool own = named && unit->getAppID()->getString() == kOwnAppID;
      // The installed query comes last, so unnamed entries and the game itself cost no host call.
      // App type 1 goes to the front only from the first five elements. With types 1, 0, 1, 0, 0,
      // 1 and nothing left out, the show order is elements 0, 2, 1, 3, 4, 5.
      if (named && !own && !unit->isInstalled()) (i <= 4 && unit->getAppType() == 1 ? front : main)->addObject(unit);
    }
    ++i;
  }
  front->addObjectsFromArray(main);
  return front;
}

}  // namespace zorviks
