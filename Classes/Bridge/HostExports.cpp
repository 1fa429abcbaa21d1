// The callbacks the host activity calls (native methods of its class); all run on the engine's main thread.
#include "HostExports.h"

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

#define FIZZLET_EXPORT(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_##name

// The height is stored before the flag, and both before the post, so observers always see both.
void HostInward::didReceiveAd(float height) {
  DataSource* data = DataSource::sharedDataSource();
  data->setAdHeight(height);
  data->setDidReceiveAd(true);
  engine::NotificationCenter::shared().postNotification("kNotificationDidReceiveAd", nullptr);
}

// Saved with the records' next save.
void HostInward::didSubmitScore(double score) {
  DataSource::sharedDataSource()->getGameUser()->setLeaderboardHighScore(score);
}

void HostInward::didGetFreeMagicFish(int points) {
  HostCallbacks::freeMagicFishEarned(points);
}

// The host's language is known before start-up too, so this answers at any time.
bool HostInward::isChinese() {
  return engine::Application::deviceLanguage() == engine::kLanguageChinese;
}

void HostInward::didPurchaseProduct(const std::string& productId) {
  HostCallbacks::purchaseSucceeded(productId);
  clearPurchaseInProgress();
}

void HostInward::purchaseProductFailed(const std::string& productId) {
  HostCallbacks::purchaseFailed(productId);
  clearPurchaseInProgress();
}

FIZZLET_EXPORT(void, didReceiveAd)(JNIEnv*, jobject, jfloat height) {
  HostInward::didReceiveAd(height);
}
FIZZLET_EXPORT(void, didSubmitScore)(JNIEnv*, jobject, jdouble score) {
  HostInward::didSubmitScore(score);
}
FIZZLET_EXPORT(void, didGetFreeMagicFish)(JNIEnv*, jobject, jint points) {
  HostInward::didGetFreeMagicFish(points);
}

FIZZLET_EXPORT(jboolean, getCurrentLanguage)(JNIEnv*, jobject) {
  return HostInward::isChinese() ? JNI_TRUE : JNI_FALSE;
}

// The billing credentials leave the library only here, and are never logged.
FIZZLET_EXPORT(jstring, getMMAppKey)(JNIEnv* env, jobject) {
  return JniHelper::newString(env, GameConfig::shared().getMMAppKey());
}

FIZZLET_EXPORT(jstring, getMMAppSecret)(JNIEnv* env, jobject) {
  return JniHelper::newString(env, GameConfig::shared().getMMAppSecret());
}

FIZZLET_EXPORT(void, didPurchaseProduct)(JNIEnv* env, jobject, jstring productId) {
  HostInward::didPurchaseProduct(JniHelper::jstringToString(env, productId));
}

FIZZLET_EXPORT(void, purchaseProductFailed)(JNIEnv* env, jobject, jstring productId) {
  HostInward::purchaseProductFailed(JniHelper::jstringToString(env, productId));
}

FIZZLET_EXPORT(void, updateAllLocalizedPriceFailed)(JNIEnv*, jobject) {}

// The shown prices are the catalogue's own texts, so the host's answer is not needed.
FIZZLET_EXPORT(void, didUpdateAllLocalizedPrice)(JNIEnv*, jobject, jobject, jobject) {}

FIZZLET_EXPORT(jboolean, isConsumableProduct)(JNIEnv*, jobject, jstring) {
  return JNI_TRUE;
}

bool registerHostNatives(JNIEnv* env, jclass hostClass) {
  if (!env || !hostClass) return false;
#define FIZZLET_NATIVE(name, signature)                                       \
  {                                                                           \
    const_cast<char*>(#name), const_cast<char*>(signature),                   \
        reinterpret_cast<void*>(Java_com_zorvikstudio_fizzlet_Fizzlet_##name) \
  }
  const JNINativeMethod methods[] = {
      FIZZLET_NATIVE(didReceiveAd, "(F)V"),
      FIZZLET_NATIVE(didSubmitScore, "(D)V"),
      FIZZLET_NATIVE(didGetFreeMagicFish, "(I)V"),
      FIZZLET_NATIVE(getCurrentLanguage, "()Z"),
      FIZZLET_NATIVE(getMMAppKey, "()Ljava/lang/String;"),
      FIZZLET_NATIVE(getMMAppSecret, "()Ljava/lang/String;"),
      FIZZLET_NATIVE(didPurchaseProduct, "(Ljava/lang/String;)V"),
      FIZZLET_NATIVE(purchaseProductFailed, "(Ljava/lang/String;)V"),
      FIZZLET_NATIVE(updateAllLocalizedPriceFailed, "()V"),
      FIZZLET_NATIVE(didUpdateAllLocalizedPrice, "(Ljava/lang/Object;Ljava/lang/Object;)V"),
      FIZZLET_NATIVE(isConsumableProduct, "(Ljava/lang/String;)Z"),
  };
#undef FIZZLET_NATIVE
  const jint status = env->RegisterNatives(hostClass, methods, static_cast<jint>(sizeof methods / sizeof methods[0]));
  return !JniHelper::clearException(env, "RegisterNatives of the host class") && status == JNI_OK;
}
