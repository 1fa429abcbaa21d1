// The callbacks the host activity calls (native methods of its class), and their binding for a host
// that embeds its own JVM in a program linked with the game instead of loading the library.
#pragma once
#include <jni.h>

#include <string>

extern "C" {
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_didReceiveAd(JNIEnv*, jobject, jfloat height);
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_didSubmitScore(JNIEnv*, jobject, jdouble score);
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_didGetFreeMagicFish(JNIEnv*, jobject, jint points);
JNIEXPORT jboolean JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_getCurrentLanguage(JNIEnv*, jobject);
JNIEXPORT jstring JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_getMMAppKey(JNIEnv* env, jobject);
JNIEXPORT jstring JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_getMMAppSecret(JNIEnv* env, jobject);
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_didPurchaseProduct(JNIEnv* env, jobject,
                                                                                jstring productId);
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_purchaseProductFailed(JNIEnv* env, jobject,
                                                                                   jstring productId);
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_updateAllLocalizedPriceFailed(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_didUpdateAllLocalizedPrice(JNIEnv*, jobject, jobject,
                                                                                        jobject);
JNIEXPORT jboolean JNICALL Java_com_zorvikstudio_fizzlet_Fizzlet_isConsumableProduct(JNIEnv*, jobject, jstring);
}

// What the exports do, for a host that is not a JVM (the browser page calls these through its own
// exports): each export above is one call of these.
namespace HostInward {
void didReceiveAd(float height);
void didSubmitScore(double score);
void didGetFreeMagicFish(int points);
bool isChinese();
void didPurchaseProduct(const std::string& productId);
void purchaseProductFailed(const std::string& productId);
}  // namespace HostInward

// Binds every native method of the host class (com/zorvikstudio/fizzlet/Fizzlet) to the exports above
// with RegisterNatives. False, with the pending Java error cleared and logged, when the class lacks one.
bool registerHostNatives(JNIEnv* env, jclass hostClass);
