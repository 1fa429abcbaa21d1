// The host activity's natives (com.zorvikstudio.fizzlet.Fizzlet): its answers and questions, each a thin
// caller of the C API; and their binding for a program that embeds its own JVM.
#pragma once
#include <jni.h>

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

// Binds every native method of the host class (com/zorvikstudio/fizzlet/Fizzlet) to the exports above
// with RegisterNatives. False, with the pending Java error cleared and logged, when the class lacks one.
bool registerHostNatives(JNIEnv* env, jclass hostClass);
