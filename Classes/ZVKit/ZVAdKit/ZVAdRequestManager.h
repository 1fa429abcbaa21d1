// Downloads the featured-games list, turns it into ad units and hands them to its delegate.
#pragma once
#include <cstddef>
#include <string>

#include "base/RefObject.h"

namespace engine {
class HttpClient;
class RefArray;
class RefString;
struct HttpResponse;
}  // namespace engine

namespace zorviks {

class ZVAdRequestManagerDelegate;

class ZVAdRequestManager : public engine::RefObject {
 public:
  static constexpr const char* kOwnAppID = "com.zorvikstudio.fizzlet";
  // Bounds on outside input: each kept entry costs a host query on the main thread.
  static constexpr size_t kMaxListBytes = 256u << 10;
  static constexpr size_t kMaxListEntries = 200;

  static ZVAdRequestManager* create();
  bool init() { return true; }

  void setDelegate(ZVAdRequestManagerDelegate* delegate) { delegate_ = delegate; }
  ZVAdRequestManagerDelegate* getDelegate() const { return delegate_; }
  bool isLoading() const { return loading_; }

  // One download at a time; a call while one is under way does nothing.
  void loadFeatureList();
  // The list's URL on the configured server (autoreleased); the empty text when none is configured.
  engine::RefString* getFeatureListUrl();
  void loadWallList() {}
  engine::RefString* getWallListUrl();

  void didLoadFeatureList(engine::HttpClient* sender, engine::HttpResponse* response);

  // The list text's units in show order, leaving out the game itself and installed games, from the
  // first kMaxListEntries elements (autoreleased);
  // null, with *error "Parser Failed", when the text is not an object with a "FeaturedGames" array.
  static engine::RefArray* unitsFromList(const char* text, size_t length, std::string* error);

 private:
  bool loading_ = false;
  ZVAdRequestManagerDelegate* delegate_ = nullptr;
};

}  // namespace zorviks
