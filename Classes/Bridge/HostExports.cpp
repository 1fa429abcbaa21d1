// The callbacks the host activity calls (native methods of its class); all run on the engine's main thread.
#include <jni.h>

#include <string>

#include "DataSource.h"
#include "GameConfig.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "core/Application.h"
#include "services/JniHelper.h"
#include "services/NotificationCenter.h"

using engine::JniHelper;

#define FIZZLET_EXPORT(ret, name) \
  extern "C" __attribute__((visibility("default"))) JNIEXPORT ret JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_##name

// The height is stored before the flag, and both before the post, so observers always see both.
FIZZLET_EXPORT(void, didReceiveAd)(JNIEnv*, jobject, jfloat height) {
  DataSource* data = DataSource::sharedDataSource();
  data->setAdHeight(height);
  data->setDidReceiveAd(true);
  engine::NotificationCenter::shared().postNotification("kNotificationDidReceiveAd", nullptr);
}

// Saved with the records' next save.
FIZZLET_EXPORT(void, didSubmitScore)(JNIEnv*, jobject, jdouble score) {
  DataSource::sharedDataSource()->getGameUser()->setLeaderboardHighScore(score);
}

FIZZLET_EXPORT(void, didGetFreeMagicFish)(JNIEnv*, jobject, jint points) { HostCallbacks::freeMagicFishEarned(points); }

// Before the application exists the engine has no language to report; English is the default.
FIZZLET_EXPORT(jboolean, getCurrentLanguage)(JNIEnv*, jobject) {
  const engine::Application* app = engine::Application::shared();
  return app && app->getCurrentLanguage() == engine::kLanguageChinese ? JNI_TRUE : JNI_FALSE;
}

// The billing credentials leave the library only here, and are never logged.
FIZZLET_EXPORT(jstring, getMMAppKey)(JNIEnv* env, jobject) {
  return JniHelper::newString(env, GameConfig::shared().getMMAppKey());
}

FIZZLET_EXPORT(jstring, getMMAppSecret)(JNIEnv* env, jobject) {
  return JniHelper::newString(env, GameConfig::shared().getMMAppSecret());
}

FIZZLET_EXPORT(void, didPurchaseProduct)(JNIEnv* env, jobject, jstring productId) {
  HostCallbacks::purchaseSucceeded(JniHelper::jstringToString(env, productId));
  clearPurchaseInProgress();
}

FIZZLET_EXPORT(void, purchaseProductFailed)(JNIEnv* env, jobject, jstring productId) {
  HostCallbacks::purchaseFailed(JniHelper::jstringToString(env, productId));
  clearPurchaseInProgress();
}

FIZZLET_EXPORT(void, updateAllLocalizedPriceFailed)(JNIEnv*, jobject) {}

// The shown prices are the catalogue's own texts, so the host's answer is not needed.
FIZZLET_EXPORT(void, didUpdateAllLocalizedPrice)(JNIEnv*, jobject, jobject, jobject) {}

FIZZLET_EXPORT(jboolean, isConsumableProduct)(JNIEnv*, jobject, jstring) { return JNI_TRUE; }
