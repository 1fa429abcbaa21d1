// Default outward calls of the cross-promotion kit: the host bridge and the analytics facade.
#include "ZVAdKitHost.h"

#include "HostBridge.h"
#include "ZVUmengHelper.h"
#include "base/RefString.h"

namespace zorviks {

// Routes each outward call of the kit through one replaceable table of functions. The static
// wrappers look up their entry in the table held by current() and run it; an empty entry gives
// false, an empty text, null or no action instead of a throw. The table starts with the bridge's
// functions, and setServices or resetToBridge swaps all of it at once, so the next wrapper call
// already uses the new one.
ZVAdKitHost::Services ZVAdKitHost::bridgeServices() {
  Services s;
  s.isInstalledApp = [](const char* appId) { return ZVJniIsInstalledApp(appId ? appId : ""); };
  s.kitFolderPath = [] {
    engine::RefString* path = ZVJniGetZVAdKitFolderPath();
    return path ? path->getString() : std::string();
  };
  s.openUrl = [](const char* url) { ZVJniOpenUrl(url); };
  s.openAppStore = [](const char* appId) { ZVJniOpenAppStore(appId); };
  s.showAlert = [](const char* t, const char* m, const char* b) { ZVJniShowAlert(t, m, b); };
  s.event = [](const char* id, const char* label) { ZVUmengHelper::event(id, label); };
  s.configParams = [](const char* key) { return ZVUmengHelper::getConfigParams(key); };
  return s;
}

// A function-local static is built on first use, so the table exists however early a wrapper is
// called.
ZVAdKitHost::Services& ZVAdKitHost::current() {
  static Services services = bridgeServices();
  return services;
}

// Nothing is merged with the bridge: a table with just openUrl filled makes isInstalledApp answer
// false for every app.
void ZVAdKitHost::setServices(const Services& services) {
  current() = services;
}
void ZVAdKitHost::resetToBridge() {
  current() = bridgeServices();
}

bool ZVAdKitHost::isInstalledApp(const char* appId) {
  auto& f = current().isInstalledApp;
  return f && f(appId ? appId : "");
}

std::string ZVAdKitHost::kitFolderPath() {
  auto& f = current().kitFolderPath;
  return f ? f() : std::string();
}

void ZVAdKitHost::openUrl(const char* url) {
  if (current().openUrl) current().openUrl(url ? url : "");
}

void ZVAdKitHost::openAppStore(const char* appId) {
  if (current().openAppStore) current().openAppStore(appId ? appId : "");
}

// Unlike the link calls, the three texts go on unchanged, nulls included.
void ZVAdKitHost::showAlert(const char* title, const char* message, const char* button) {
  if (current().showAlert) current().showAlert(title, message, button);
}

void ZVAdKitHost::event(const char* eventId, const char* label) {
  if (current().event) current().event(eventId, label ? label : "");
}

engine::RefString* ZVAdKitHost::configParams(const char* key) {
  auto& f = current().configParams;
  return f ? f(key) : nullptr;
}

}  // namespace zorviks
