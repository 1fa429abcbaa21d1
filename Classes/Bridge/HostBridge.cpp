// The bridge functions: each calls one method of the host through the host transport; a missing method
// gives the function's default, and a failing one gives the default too.
#include "HostBridge.h"

#include <string>
#include <vector>

#include "HostCallbacks.h"
#include "HostTransport.h"
#include "base/RefString.h"

using engine::RefString;

namespace {

// Offers the game plain functions for ads, alerts, links, purchases and host queries, each passed
// to the current transport as a method name and a JNI signature. Queries that return a flag or a
// number read the result only after Outcome::Done and otherwise give false or 0. The only state
// kept here is this flag: jniPurchaseProduct sets it, and clearPurchaseInProgress or a call that
// did not end in Done clears it. While it is set, further purchase requests return at once.
bool g_purchaseInProgress = false;

using Outcome = HostTransport::Outcome;

Outcome call(const char* method, const char* signature, const std::vector<std::string>& args = {},
             HostTransport::Result* result = nullptr) {
  return HostTransport::shared().call(method, signature, args, result);
}

std::string text(const char* s) {
  // Building a std::string from a null pointer is undefined, so null is caught here before the
  // arguments are gathered.
  return s ? s : "";
}

RefString* callText(const char* method) {
  HostTransport::Result result;
  if (call(method, "()Ljava/lang/String;", {}, &result) != Outcome::Done) return RefString::create("");
  return RefString::create(result.text);
}

void callVoidWithText(const char* method, const char* arg) {
  call(method, "(Ljava/lang/String;)V", {text(arg)});
}

}  // namespace

void setupThirdSDK() {
  call("setupThirdSDKStatic", "()V");
}

bool showInterstitialAd() {
  HostTransport::Result result;
  return call("showInterstitialAdStatic", "()Z", {}, &result) == Outcome::Done && result.flag;
}

void openRateUrl() {
  call("openRateUrl", "()V");
}
void openSupport() {
  call("mailSupport", "()V");
}
void gameExit() {
  call("gameExit", "()V");
}
void showFreeMagicFishWall() {
  call("showFreeFishWallStatic", "()V");
}

int getChannel() {
  HostTransport::Result result;
  return call("getChannel", "()I", {}, &result) == Outcome::Done ? result.number : 0;
}

RefString* ZVJniGetAppVersion() {
  return callText("getAppVersion");
}

void ZVJniShowAlert(const char* title, const char* message, const char* button) {
  call("showAlertStatic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       {text(title), text(message), text(button)});
}

void jniPurchaseProduct(const char* productId) {
  if (g_purchaseInProgress) return;
  // Set before the call, so that an outcome the host reports while the call is still running can
  // clear it. Set afterwards, the flag would stay on with no report left to come.
  g_purchaseInProgress = true;
  // A missing method, or a host that failed, will never report an outcome; keeping the flag would
  // block every later purchase.
  if (call("purchaseProductStatic", "(Ljava/lang/String;)V", {text(productId)}) != Outcome::Done)
    g_purchaseInProgress = false;
}

void ZVJniRequestLocalizedPrice() {
  std::vector<std::string> ids;
  // Skips empty ids and keeps the order of the rest. The signature takes an array, so the JNI
  // transport packs the whole list into one Java argument instead of one argument per id.
  for (const std::string& id : HostCallbacks::productIds())
    if (!id.empty()) ids.push_back(id);
  call("requestLocalizedPrice", "([Ljava/lang/String;)V", ids);
}

void ZVJniOpenUrl(const char* url) {
  callVoidWithText("openUrl", url);
}
void ZVJniOpenAppStore(const char* appId) {
  callVoidWithText("openAppStore", appId);
}

bool ZVJniIsInstalledApp(const char* appId) {
  HostTransport::Result result;
  return call("isInstalledApp", "(Ljava/lang/String;)Z", {text(appId)}, &result) == Outcome::Done && result.flag;
}

RefString* ZVJniGetZVAdKitFolderPath() {
  return callText("getZVAdKitFolderPath");
}

void ZVJniOpenMoreGames() {
  call("showMoreGamesPage", "()V");
}

bool isPurchaseInProgress() {
  return g_purchaseInProgress;
}
void clearPurchaseInProgress() {
  g_purchaseInProgress = false;
}
