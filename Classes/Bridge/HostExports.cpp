// The callbacks the host activity calls (native methods of its class); all run on the engine's main thread.
#include <jni.h>

#include <string>

#include "HostBridge.h"
#include "HostCallbacks.h"
#include "services/JniHelper.h"

using engine::JniHelper;

#define FIZZLET_EXPORT(ret, name) \
  extern "C" __attribute__((visibility("default"))) JNIEXPORT ret JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_##name

FIZZLET_EXPORT(void, didGetFreeMagicFish)(JNIEnv*, jobject, jint points) { HostCallbacks::freeMagicFishEarned(points); }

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
