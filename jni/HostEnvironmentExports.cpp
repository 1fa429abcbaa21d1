// The host's world through JNI: static natives of com.zorvikstudio.engine.EngineRenderer, called before
// the first surface and gathered into the C API's one start (a later call is a start again).
#include <string>

#include "JniHostWorld.h"
#include "NativeEntryPoints.h"
#include "services/JniHelper.h"

#define FIZZ_ENGINE_EXPORT(ret, name) \
  extern "C" JNIEXPORT ret JNICALL Java_com_zorvikstudio_engine_EngineRenderer_##name

using engine::JniHelper;

// Either folder may be null or empty: its default is taken (and logged at start-up).
FIZZ_ENGINE_EXPORT(void, nativeSetFolders)(JNIEnv* env, jclass, jstring contentFolder, jstring writableFolder) {
  JniHostWorld::shared().setFolders(JniHelper::jstringToString(env, contentFolder),
                                    JniHelper::jstringToString(env, writableFolder));
}

// The device's locale ("zh_CN", "zh", "en_US", …); null or empty: English.
FIZZ_ENGINE_EXPORT(void, nativeSetLanguage)(JNIEnv* env, jclass, jstring locale) {
  JniHostWorld::shared().setLanguage(JniHelper::jstringToString(env, locale));
}

// An object with `void log(int level, String line)`; null: stderr.
FIZZ_ENGINE_EXPORT(void, nativeSetLogSink)(JNIEnv* env, jclass, jobject sink) {
  JniHostWorld::shared().setLogSink(env, sink);
}

// "none" (silent) or "host" (the static methods of com.zorvikstudio.engine.EngineAudio); anything else:
// silent, logged at start. Returns whether the name is one of the two.
FIZZ_ENGINE_EXPORT(jboolean, nativeSetAudioBackend)(JNIEnv* env, jclass, jstring name) {
  return JniHostWorld::shared().setAudioBackend(JniHelper::jstringToString(env, name)) ? JNI_TRUE : JNI_FALSE;
}
