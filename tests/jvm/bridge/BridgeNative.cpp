// Test-only JNI entry points: call the bridge functions and the analytics facade of libfizzlet.so directly.
#include <jni.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataSource.h"
#include "GameConfig.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "JniHostCallbacks.h"
#include "NotificationNames.h"
#include "ZVUmengHelper.h"
#include "base/AutoreleasePool.h"
#include "base/MainThreadQueue.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/HostEnvironment.h"
#include "fizzlet/fizzlet.h"
#include "services/JniHelper.h"
#include "services/NotificationCenter.h"
#include "services/SettingsStore.h"

using engine::JniHelper;

// Lets Java tests reach the bridge, the analytics facade and the game's shared state, each native
// passing its arguments on and converting any result. Text turns Java strings into C text and
// toJava turns engine strings back, both keeping null apart from empty. What the game's callbacks
// report is gathered as short strings in one list, which takeStoreEvents hands over and empties.
// Work waiting in the main thread queue runs when a test calls runQueued, so the recorder has to
// be installed before that.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// A Java string argument as the C text the game would pass: null stays null.
class Text {
 public:
  // The pointer from c() lives as long as the Text. A temporary lasts until the whole statement
  // ends, so Text(env, s).c() is valid during the call it is passed to but must not be kept after
  // it.
  Text(JNIEnv* env, jstring s) : isNull_(s == nullptr), text_(JniHelper::jstringToString(env, s)) {}
  const char* c() const { return isNull_ ? nullptr : text_.c_str(); }

 private:
  bool isNull_;
  std::string text_;
};

jstring toJava(JNIEnv* env, engine::RefString* s) {
  return s ? JniHelper::newString(env, s->getString()) : nullptr;
}

// Shared by the store handlers and the banner observer, so events of both kinds keep their order
// in one list.
std::vector<std::string>& storeEvents() {
  static std::vector<std::string> events;
  return events;
}
std::vector<std::string>& catalogue() {
  static std::vector<std::string> ids;
  return ids;
}
// Read while a handler runs, so it tells whether the purchase flag was still set at that moment.
std::string flagText() {
  return isPurchaseInProgress() ? "+flag" : "-flag";
}

std::vector<std::string> strings(JNIEnv* env, jobjectArray array) {
  std::vector<std::string> out;
  if (!array) return out;
  for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
    // A null element still adds an entry, so indexes keep matching a parallel array. Each local
    // reference is freed at once, since a long array could otherwise fill the JNI local reference
    // table.
    auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    out.push_back(JniHelper::jstringToString(env, s));
    if (s) env->DeleteLocalRef(s);
  }
  return out;
}

}  // namespace

// Builds the exported name by which the JVM finds a static native method. Renaming the Java
// package, class or method breaks the link, which shows only when the method is called.
#define NATIVE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_zorvikstudio_fizzlet_test_BridgeNative_##name

NATIVE(jint, onLoadVersion)(JNIEnv* env, jclass) {
  JavaVM* vm = nullptr;
  env->GetJavaVM(&vm);
  return JNI_OnLoad(vm, nullptr);
}
// What the next frame would do first: the host's queued answers run.
NATIVE(void, runQueued)(JNIEnv*, jclass) {
  engine::MainThreadQueue::shared().runPending();
}
NATIVE(void, drainPool)(JNIEnv*, jclass) {
  engine::AutoreleasePool::current().drain();
}

NATIVE(void, setupThirdSDK)(JNIEnv*, jclass) {
  setupThirdSDK();
}
NATIVE(jboolean, showInterstitialAd)(JNIEnv*, jclass) {
  return showInterstitialAd();
}
NATIVE(void, openRateUrl)(JNIEnv*, jclass) {
  openRateUrl();
}
NATIVE(void, openSupport)(JNIEnv*, jclass) {
  openSupport();
}
NATIVE(void, gameExit)(JNIEnv*, jclass) {
  gameExit();
}
NATIVE(void, showFreeMagicFishWall)(JNIEnv*, jclass) {
  showFreeMagicFishWall();
}
NATIVE(jint, getChannel)(JNIEnv*, jclass) {
  return getChannel();
}
NATIVE(jstring, appVersion)(JNIEnv* env, jclass) {
  return toJava(env, ZVJniGetAppVersion());
}
NATIVE(void, showAlert)(JNIEnv* env, jclass, jstring t, jstring m, jstring b) {
  ZVJniShowAlert(Text(env, t).c(), Text(env, m).c(), Text(env, b).c());
}
NATIVE(void, purchase)(JNIEnv* env, jclass, jstring id) {
  jniPurchaseProduct(Text(env, id).c());
}
NATIVE(jboolean, purchaseInProgress)(JNIEnv*, jclass) {
  return isPurchaseInProgress();
}
NATIVE(void, requestLocalizedPrice)(JNIEnv*, jclass) {
  ZVJniRequestLocalizedPrice();
}
NATIVE(void, openUrl)(JNIEnv* env, jclass, jstring s) {
  ZVJniOpenUrl(Text(env, s).c());
}
// Raw bytes as the game's C text, for text that is not valid UTF-8.
NATIVE(void, openUrlBytes)(JNIEnv* env, jclass, jbyteArray bytes) {
  // The string gets the array's length and its own final zero, so the bytes need no terminator. A
  // zero byte among them ends the text early for the bridge: 41 00 42 arrives as "A".
  std::string text(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
  env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(&text[0]));
  ZVJniOpenUrl(text.c_str());
}
NATIVE(void, openAppStore)(JNIEnv* env, jclass, jstring s) {
  ZVJniOpenAppStore(Text(env, s).c());
}
NATIVE(jboolean, isInstalledApp)(JNIEnv* env, jclass, jstring s) {
  return ZVJniIsInstalledApp(Text(env, s).c());
}
NATIVE(jstring, adKitFolderPath)(JNIEnv* env, jclass) {
  return toJava(env, ZVJniGetZVAdKitFolderPath());
}
NATIVE(void, openMoreGames)(JNIEnv*, jclass) {
  ZVJniOpenMoreGames();
}

NATIVE(void, installStoreRecorder)(JNIEnv* env, jclass, jobjectArray ids) {
  // The catalogue is filled and old events are dropped before the handlers go in. The handlers
  // capture nothing and reach the lists through the functions above, so they stay valid after this
  // call returns. A success for id p with the flag already cleared is stored as ok:p-flag.
  catalogue() = strings(env, ids);
  storeEvents().clear();
  HostCallbacks::setProductIdsSource([] { return catalogue(); });
  HostCallbacks::setPurchaseSucceededHandler(
      [](const std::string& id) { storeEvents().push_back("ok:" + id + flagText()); });
  HostCallbacks::setPurchaseFailedHandler(
      [](const std::string& id) { storeEvents().push_back("fail:" + id + flagText()); });
  HostCallbacks::setFreeMagicFishHandler([](int n) { storeEvents().push_back("fish:" + std::to_string(n)); });
}
NATIVE(jstring, takeStoreEvents)(JNIEnv* env, jclass) {
  // Joins the events in order of arrival, as in ok:p-flag,fish:5, and empties the list, so each
  // event is handed out once. No events give an empty string, not null.
  std::string joined;
  for (const auto& e : storeEvents()) joined += (joined.empty() ? "" : ",") + e;
  storeEvents().clear();
  return JniHelper::newString(env, joined);
}

using zorviks::ZVUmengHelper;
NATIVE(void, umBeginLogPageView)(JNIEnv* env, jclass, jstring p) {
  ZVUmengHelper::beginLogPageView(Text(env, p).c());
}
NATIVE(void, umEndLogPageView)(JNIEnv* env, jclass, jstring p) {
  ZVUmengHelper::endLogPageView(Text(env, p).c());
}
NATIVE(void, umEvent)(JNIEnv* env, jclass, jstring id) {
  ZVUmengHelper::event(Text(env, id).c());
}
NATIVE(void, umEventLabel)(JNIEnv* env, jclass, jstring id, jstring l) {
  ZVUmengHelper::event(Text(env, id).c(), Text(env, l).c());
}
NATIVE(void, umEventAcc)(JNIEnv* env, jclass, jstring id, jint n) {
  ZVUmengHelper::event(Text(env, id).c(), n);
}
NATIVE(void, umEventLabelAcc)(JNIEnv* env, jclass, jstring id, jstring l, jint n) {
  ZVUmengHelper::event(Text(env, id).c(), Text(env, l).c(), n);
}
NATIVE(void, umEventAttributes)(JNIEnv* env, jclass, jstring id, jobjectArray keys, jobjectArray values) {
  // Null keys give a null dictionary, while an empty array gives an empty one. The pointer's type
  // still selects the dictionary overload when it is null.
  engine::RefDictionary* dict = nullptr;
  if (keys) {
    dict = engine::RefDictionary::create();
    std::vector<std::string> k = strings(env, keys), v = strings(env, values);
    // Pairs stop at the shorter array: three keys with two values use only the first two.
    for (size_t i = 0; i < k.size() && i < v.size(); ++i) dict->setObject(engine::RefString::create(v[i]), k[i]);
  }
  ZVUmengHelper::event(Text(env, id).c(), dict);
  // Drained after the event call, which still uses the dictionary.
  engine::AutoreleasePool::current().drain();
}
NATIVE(void, umBeginEvent)(JNIEnv* env, jclass, jstring id) {
  ZVUmengHelper::beginEvent(Text(env, id).c());
}
NATIVE(void, umEndEvent)(JNIEnv* env, jclass, jstring id) {
  ZVUmengHelper::endEvent(Text(env, id).c());
}
NATIVE(void, umBeginEventLabel)(JNIEnv* env, jclass, jstring id, jstring l) {
  ZVUmengHelper::beginEvent(Text(env, id).c(), Text(env, l).c());
}
NATIVE(void, umEndEventLabel)(JNIEnv* env, jclass, jstring id, jstring l) {
  ZVUmengHelper::endEvent(Text(env, id).c(), Text(env, l).c());
}
NATIVE(void, umEventDuration)(JNIEnv* env, jclass, jstring id, jint d) {
  ZVUmengHelper::eventDuration(Text(env, id).c(), d);
}
NATIVE(void, umEventDurationLabel)(JNIEnv* env, jclass, jstring id, jstring l, jint d) {
  ZVUmengHelper::eventDuration(Text(env, id).c(), Text(env, l).c(), d);
}
NATIVE(void, umUpdateOnlineConfig)(JNIEnv*, jclass, jboolean force) {
  ZVUmengHelper::updateOnlineConfig(force);
}
NATIVE(jstring, umGetConfigParams)(JNIEnv* env, jclass, jstring key) {
  // Copied to a Java string before the pool is drained, as the drain may free the engine's string.
  jstring out = toJava(env, ZVUmengHelper::getConfigParams(Text(env, key).c()));
  engine::AutoreleasePool::current().drain();
  return out;
}
NATIVE(void, umResetOnlineFlag)(JNIEnv*, jclass) {
  ZVUmengHelper::m_didUpdateOnlineConfig = false;
}

// Starts the library through the C API with the JVM's host class as the host (no surface: the game does
// not launch), its saves beside the settings file; then the settings file itself.
NATIVE(void, useSettingsFile)(JNIEnv* env, jclass, jstring path) {
  const std::string file = JniHelper::jstringToString(env, path);
  // Keeps the final slash: /tmp/a/settings gives /tmp/a/. With no slash rfind returns npos, npos +
  // 1 wraps to 0 and the folder is empty.
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  fizzlet_start_info info{};
  info.struct_size = sizeof info;
  info.content_folder = "Resources";
  info.writable_folder = folder.c_str();
  info.host_callbacks = jniHostCallbacks();
  fizzlet_start(&info);
  engine::SettingsStore::shared().setFilePath(file);
  engine::SettingsStore::shared().reload();
}
// Records what an observer of the banner notification sees in the data source.
NATIVE(void, observeBannerNotification)(JNIEnv*, jclass) {
  // Made once and kept for the whole process, so the registration does not outlive its observer.
  static engine::RefObject* observer = new engine::RefObject();
  engine::NotificationCenter::shared().addObserver(
      observer,
      [](engine::RefObject*) {
        // Reads the data source while the notification is being delivered, so the event shows
        // whether the height and flag were stored before it was posted. A height of 50.0 with an
        // ad gives banner:50+ad; the cast drops any fraction.
        DataSource* data = DataSource::sharedDataSource();
        storeEvents().push_back("banner:" + std::to_string(static_cast<int>(data->getAdHeight())) +
                                (data->getDidReceiveAd() ? "+ad" : "-ad"));
      },
      kNotificationDidReceiveAd);
}
NATIVE(jfloat, adHeight)(JNIEnv*, jclass) {
  return DataSource::sharedDataSource()->getAdHeight();
}
NATIVE(jboolean, didReceiveAdFlag)(JNIEnv*, jclass) {
  return DataSource::sharedDataSource()->getDidReceiveAd();
}
NATIVE(jdouble, leaderboardHighScore)(JNIEnv*, jclass) {
  return DataSource::sharedDataSource()->getGameUser()->getLeaderboardHighScore();
}
NATIVE(jboolean, settingsHasKey)(JNIEnv* env, jclass, jstring key) {
  return engine::SettingsStore::shared().hasKey(JniHelper::jstringToString(env, key));
}
NATIVE(jstring, configuredMMAppKey)(JNIEnv* env, jclass) {
  return JniHelper::newString(env, GameConfig::shared().getMMAppKey());
}
NATIVE(jstring, configuredMMAppSecret)(JNIEnv* env, jclass) {
  return JniHelper::newString(env, GameConfig::shared().getMMAppSecret());
}

// The device language as a host gives it (a locale name, "" for none). The process locale says Chinese
// throughout: off the desktop only the host's word counts.
NATIVE(void, setDeviceLocale)(JNIEnv* env, jclass, jstring locale) {
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  engine::HostEnvironment::shared().setLanguage(JniHelper::jstringToString(env, locale));
}
