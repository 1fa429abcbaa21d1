// The engine's entry points that a host calls, for a host linked with the library's objects (the
// desktop player) rather than loading the library; a JVM host declares them as natives of
// com.zorvikstudio.engine.EngineRenderer (see docs/host-integration.md).
#pragma once
#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_com_zorvikstudio_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint width,
                                                                              jint height);
JNIEXPORT void JNICALL Java_com_zorvikstudio_engine_EngineRenderer_nativeRender(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_zorvikstudio_engine_EngineRenderer_nativeOnPause(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_com_zorvikstudio_engine_EngineRenderer_nativeOnResume(JNIEnv* env, jobject thiz);
}
