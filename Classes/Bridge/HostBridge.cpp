// The bridge functions: each looks up one static method of the host class and calls it; a missing
// method gives the function's default, and a throwing one is cleared and gives the default too.
#include "HostBridge.h"

#include <string>
#include <vector>

#include "HostCallbacks.h"
#include "base/RefString.h"
#include "services/JniHelper.h"

using engine::JniHelper;
using engine::RefString;

namespace {

const char* const kHostClass = "com/zorvikstudio/fizzlet/Fizzlet";
bool g_purchaseInProgress = false;

// A looked-up method that drops its class reference and clears any Java exception when done.
class HostCall {
 public:
  HostCall(const char* method, const char* signature) : name_(method) {
    ok_ = JniHelper::getStaticMethodInfo(info_, kHostClass, method, signature);
  }
  ~HostCall() { info_.release(); }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

  bool ok() const { return ok_; }
  JNIEnv* env() const { return info_.env; }
  jclass cls() const { return info_.classID; }
  jmethodID id() const { return info_.methodID; }
  // True when the call just made threw (the exception is then cleared and logged).
  bool threw() const { return JniHelper::clearException(info_.env, name_); }

  void callVoid() {
    env()->CallStaticVoidMethod(cls(), id());
    threw();
  }
  void callVoidWithText(const char* text) {
    jstring arg = JniHelper::newString(env(), text);
    env()->CallStaticVoidMethod(cls(), id(), arg);
    threw();
    if (arg) env()->DeleteLocalRef(arg);
  }
  bool callBool(jstring arg = nullptr, bool hasArg = false) {
    jboolean r = hasArg ? env()->CallStaticBooleanMethod(cls(), id(), arg) : env()->CallStaticBooleanMethod(cls(), id());
    return !threw() && r != JNI_FALSE;
  }
  RefString* callText() {
    auto result = static_cast<jstring>(env()->CallStaticObjectMethod(cls(), id()));
    if (threw() || !result) return RefString::create("");
    std::string text = JniHelper::jstringToString(env(), result);
    env()->DeleteLocalRef(result);
    return RefString::create(text);
  }

 private:
  const char* name_;
  JniHelper::MethodInfo info_;
  bool ok_ = false;
};

void callVoid(const char* method) {
  HostCall call(method, "()V");
  if (call.ok()) call.callVoid();
}

void callVoidWithText(const char* method, const char* text) {
  HostCall call(method, "(Ljava/lang/String;)V");
  if (call.ok()) call.callVoidWithText(text);
}

}  // namespace

void setupThirdSDK() { callVoid("setupThirdSDKStatic"); }

bool showInterstitialAd() {
  HostCall call("showInterstitialAdStatic", "()Z");
  return call.ok() && call.callBool();
}

void openRateUrl() { callVoid("openRateUrl"); }
void openSupport() { callVoid("mailSupport"); }
void gameExit() { callVoid("gameExit"); }
void showFreeMagicFishWall() { callVoid("showFreeFishWallStatic"); }

int getChannel() {
  HostCall call("getChannel", "()I");
  if (!call.ok()) return 0;
  jint channel = call.env()->CallStaticIntMethod(call.cls(), call.id());
  return call.threw() ? 0 : static_cast<int>(channel);
}

RefString* ZVJniGetAppVersion() {
  HostCall call("getAppVersion", "()Ljava/lang/String;");
  return call.ok() ? call.callText() : RefString::create("");
}

void ZVJniShowAlert(const char* title, const char* message, const char* button) {
  HostCall call("showAlertStatic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  if (!call.ok()) return;
  JNIEnv* env = call.env();
  jstring t = JniHelper::newString(env, title);
  jstring m = JniHelper::newString(env, message);
  jstring b = JniHelper::newString(env, button);
  env->CallStaticVoidMethod(call.cls(), call.id(), t, m, b);
  call.threw();
  for (jstring s : {t, m, b})
    if (s) env->DeleteLocalRef(s);
}

void jniPurchaseProduct(const char* productId) {
  if (g_purchaseInProgress) return;
  g_purchaseInProgress = true;
  HostCall call("purchaseProductStatic", "(Ljava/lang/String;)V");
  if (!call.ok()) {
    g_purchaseInProgress = false;
    return;
  }
  jstring id = JniHelper::newString(call.env(), productId);
  call.env()->CallStaticVoidMethod(call.cls(), call.id(), id);
  // A host that threw will never report an outcome; keeping the flag would block every later purchase.
  if (call.threw()) g_purchaseInProgress = false;
  if (id) call.env()->DeleteLocalRef(id);
}

void ZVJniRequestLocalizedPrice() {
  HostCall call("requestLocalizedPrice", "([Ljava/lang/String;)V");
  if (!call.ok()) return;
  JNIEnv* env = call.env();
  std::vector<std::string> ids;
  for (const std::string& id : HostCallbacks::productIds())
    if (!id.empty()) ids.push_back(id);
  jclass stringClass = env->FindClass("java/lang/String");
  if (JniHelper::clearException(env, "java/lang/String") || !stringClass) return;
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(ids.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (JniHelper::clearException(env, "NewObjectArray") || !array) return;
  for (size_t i = 0; i < ids.size(); ++i) {
    jstring s = JniHelper::newString(env, ids[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
    if (s) env->DeleteLocalRef(s);
  }
  env->CallStaticVoidMethod(call.cls(), call.id(), array);
  call.threw();
  env->DeleteLocalRef(array);
}

void ZVJniOpenUrl(const char* url) { callVoidWithText("openUrl", url); }
void ZVJniOpenAppStore(const char* appId) { callVoidWithText("openAppStore", appId); }

bool ZVJniIsInstalledApp(const char* appId) {
  HostCall call("isInstalledApp", "(Ljava/lang/String;)Z");
  if (!call.ok()) return false;
  jstring id = JniHelper::newString(call.env(), appId);
  bool installed = call.callBool(id, true);
  if (id) call.env()->DeleteLocalRef(id);
  return installed;
}

RefString* ZVJniGetZVAdKitFolderPath() {
  HostCall call("getZVAdKitFolderPath", "()Ljava/lang/String;");
  return call.ok() ? call.callText() : RefString::create("");
}

void ZVJniOpenMoreGames() { callVoid("showMoreGamesPage"); }

bool isPurchaseInProgress() { return g_purchaseInProgress; }
void clearPurchaseInProgress() { g_purchaseInProgress = false; }
