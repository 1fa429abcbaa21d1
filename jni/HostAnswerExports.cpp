// The host activity's natives: answers are queued by the C API for the drawing thread's next frame.
#include "HostAnswerExports.h"

#include <string>

#include "JniHostWorld.h"
#include "fizzlet/fizzlet.h"
#include "services/JniHelper.h"

using engine::JniHelper;

// Turns each native method of the Java host activity into one call of the C API: numbers are
// passed straight on, Java strings are converted to and from std::string, and C truth values
// become JNI_TRUE or JNI_FALSE. No state is kept here. A JVM finds the exports of a loaded library
// by their Java_ names; registerHostNatives binds the same functions by table instead, so a new
// export needs a row there too.
#define FIZZLET_EXPORT(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_##name

namespace {

// The billing texts through the C API's copy-out calls.
jstring credential(JNIEnv* env, size_t (*get)(char*, size_t)) {
  // Asked with a null buffer, the getter gives the length to allocate; the second call fills the
  // string. The size + 1 offers the terminator's slot as well: a text of 5 characters is fetched
  // with a buffer size of 6.
  std::string value(get(nullptr, 0), '\0');
  get(&value[0], value.size() + 1);
  return JniHelper::newString(env, value);
}

}  // namespace

FIZZLET_EXPORT(void, didReceiveAd)(JNIEnv*, jobject, jfloat height) {
  fizzlet_did_receive_ad(height);
}
FIZZLET_EXPORT(void, didSubmitScore)(JNIEnv*, jobject, jdouble score) {
  fizzlet_did_submit_score(score);
}
FIZZLET_EXPORT(void, didGetFreeMagicFish)(JNIEnv*, jobject, jint points) {
  fizzlet_did_get_free_magic_fish(points);
}

// Before start, the language the host has named so far.
FIZZLET_EXPORT(jboolean, getCurrentLanguage)(JNIEnv*, jobject) {
  // The library decides once it has started or when no locale was named; otherwise the named
  // locale does.
  return JniHostWorld::shared().isChinese() ? JNI_TRUE : JNI_FALSE;
}

FIZZLET_EXPORT(jstring, getMMAppKey)(JNIEnv* env, jobject) {
  return credential(env, fizzlet_mm_app_key);
}
FIZZLET_EXPORT(jstring, getMMAppSecret)(JNIEnv* env, jobject) {
  return credential(env, fizzlet_mm_app_secret);
}

FIZZLET_EXPORT(void, didPurchaseProduct)(JNIEnv* env, jobject, jstring productId) {
  fizzlet_did_purchase_product(JniHelper::jstringToString(env, productId).c_str());
}
FIZZLET_EXPORT(void, purchaseProductFailed)(JNIEnv* env, jobject, jstring productId) {
  fizzlet_purchase_product_failed(JniHelper::jstringToString(env, productId).c_str());
}

FIZZLET_EXPORT(void, updateAllLocalizedPriceFailed)(JNIEnv*, jobject) {
  fizzlet_update_all_localized_price_failed();
}
FIZZLET_EXPORT(void, didUpdateAllLocalizedPrice)(JNIEnv*, jobject, jobject, jobject) {
  // Neither Java object is read: the library learns only that the update happened.
  fizzlet_did_update_all_localized_price();
}

FIZZLET_EXPORT(jboolean, isConsumableProduct)(JNIEnv* env, jobject, jstring productId) {
  return fizzlet_is_consumable_product(JniHelper::jstringToString(env, productId).c_str()) ? JNI_TRUE : JNI_FALSE;
}

bool registerHostNatives(JNIEnv* env, jclass hostClass) {
  if (!env || !hostClass) return false;
// One name yields both the Java method's name and the C++ symbol, so the two cannot drift apart;
// the signature is still written by hand and must match the Java declaration exactly.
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
  // clearException stands first so that it runs even when the status is an error; a Java error
  // left pending would upset the caller's next JNI call.
  return !JniHelper::clearException(env, "RegisterNatives of the host class") && status == JNI_OK;
}
