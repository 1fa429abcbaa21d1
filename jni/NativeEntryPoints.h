// The JNI entry points of the engine renderer, declared for the adapter; every other host calls the C API
// (fizzlet/fizzlet.h). A JVM host declares them as natives of
// com.zorvikstudio.engine.EngineRenderer (docs/host-integration.md lists them with their order).
#pragma once
#include <jni.h>

#define FIZZ_ENTRY(ret, name) JNIEXPORT ret JNICALL Java_com_zorvikstudio_engine_EngineRenderer_##name

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The host's world, before the first surface (static natives).
FIZZ_ENTRY(void, nativeSetFolders)(JNIEnv* env, jclass type, jstring contentFolder, jstring writableFolder);
FIZZ_ENTRY(void, nativeSetLanguage)(JNIEnv* env, jclass type, jstring locale);
FIZZ_ENTRY(void, nativeSetLogSink)(JNIEnv* env, jclass type, jobject sink);
FIZZ_ENTRY(jboolean, nativeSetAudioBackend)(JNIEnv* env, jclass type, jstring name);

// The renderer's surface, frames, input and lifecycle (instance natives, on the drawing thread).
FIZZ_ENTRY(void, nativeInit)(JNIEnv* env, jobject thiz, jint width, jint height);
FIZZ_ENTRY(void, nativeRender)(JNIEnv* env, jobject thiz);
FIZZ_ENTRY(jint, nativeGetFrameDelay)(JNIEnv* env, jobject thiz);
FIZZ_ENTRY(void, nativeTouchesBegin)(JNIEnv* env, jobject thiz, jint id, jfloat x, jfloat y);
FIZZ_ENTRY(void, nativeTouchesEnd)(JNIEnv* env, jobject thiz, jint id, jfloat x, jfloat y);
FIZZ_ENTRY(void, nativeTouchesMove)(JNIEnv* env, jobject thiz, jintArray ids, jfloatArray xs, jfloatArray ys);
FIZZ_ENTRY(void, nativeTouchesCancel)(JNIEnv* env, jobject thiz, jintArray ids, jfloatArray xs, jfloatArray ys);
FIZZ_ENTRY(jboolean, nativeKeyDown)(JNIEnv* env, jobject thiz, jint keyCode);
FIZZ_ENTRY(void, nativeOnPause)(JNIEnv* env, jobject thiz);
FIZZ_ENTRY(void, nativeOnResume)(JNIEnv* env, jobject thiz);
}

#undef FIZZ_ENTRY
