// The bridge functions: each makes one typed call through the host transport; a missing or failing call
// gives the function's default.
#include "HostBridge.h"

#include <string>
#include <vector>

#include "HostCallbacks.h"
#include "HostTransport.h"
#include "base/RefString.h"

using engine::RefString;

namespace {

// The purchase gate: jniPurchaseProduct raises it and clearPurchaseInProgress lowers it once an
// outcome has been handled, so at most one purchase is waiting at a time.
bool g_purchaseInProgress = false;

using Outcome = HostTransport::Outcome;

HostTransport& host() {
  return HostTransport::shared();
}

// Building a std::string from a null pointer is undefined, so null arguments become "" here before
// they reach the transport.
std::string text(const char* s) {
  return s ? s : "";
}

}  // namespace

void setupThirdSDK() {
  host().setupThirdSdk();
}

bool showInterstitialAd() {
  bool shown = false;
  // Both conditions must hold: a Missing call leaves shown at false, and a Failed one counts as
  // not shown even if it had already written true.
  return host().showInterstitialAd(&shown) == Outcome::Done && shown;
}

void openRateUrl() {
  host().openRateUrl();
}
void openSupport() {
  host().mailSupport();
}
void gameExit() {
  host().gameExit();
}
void showFreeMagicFishWall() {
  host().showFreeFishWall();
}

int getChannel() {
  int channel = 0;
  return host().getChannel(&channel) == Outcome::Done ? channel : 0;
}

RefString* ZVJniGetAppVersion() {
  std::string answer;
  return RefString::create(host().getAppVersion(&answer) == Outcome::Done ? answer : std::string());
}

void ZVJniShowAlert(const char* title, const char* message, const char* button) {
  host().showAlert(text(title), text(message), text(button));
}

void jniPurchaseProduct(const char* productId) {
  if (g_purchaseInProgress) return;
  // Raised before the host is called, so a second request made while that call is still running is
  // dropped by the check above.
  g_purchaseInProgress = true;
  // A missing call, or a host that failed, will never report an outcome; keeping the flag would block
  // every later purchase.
  if (host().purchaseProduct(text(productId)) != Outcome::Done) g_purchaseInProgress = false;
}

void ZVJniRequestLocalizedPrice() {
  std::vector<std::string> ids;
  // Empty ids are left out, so positions in the request can differ from the catalogue's: "a", "",
  // "b" goes out as "a", "b". With no source installed the list is empty and the request is still
  // made.
  for (const std::string& id : HostCallbacks::productIds())
    if (!id.empty()) ids.push_back(id);
  host().requestLocalizedPrice(ids);
}

void ZVJniOpenUrl(const char* url) {
  host().openUrl(text(url));
}
void ZVJniOpenAppStore(const char* appId) {
  host().openAppStore(text(appId));
}

bool ZVJniIsInstalledApp(const char* appId) {
  bool installed = false;
  return host().isInstalledApp(text(appId), &installed) == Outcome::Done && installed;
}

RefString* ZVJniGetZVAdKitFolderPath() {
  std::string answer;
  return RefString::create(host().getAdKitFolder(&answer) == Outcome::Done ? answer : std::string());
}

void ZVJniOpenMoreGames() {
  host().showMoreGames();
}

bool isPurchaseInProgress() {
  return g_purchaseInProgress;
}
void clearPurchaseInProgress() {
  g_purchaseInProgress = false;
}
