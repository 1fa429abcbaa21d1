// The host's world through JNI: static natives of com.zorvikstudio.engine.EngineRenderer, called before
// the first surface. Each is a thin caller of the engine's HostEnvironment.
#include <string>

#include "JavaLogSink.h"
#include "NativeEntryPoints.h"
#include "base/Log.h"
#include "core/HostEnvironment.h"
#include "services/JniHelper.h"

#define FIZZ_ENGINE_EXPORT(ret, name) \
  extern "C" JNIEXPORT ret JNICALL Java_com_zorvikstudio_engine_EngineRenderer_##name

using engine::HostEnvironment;
using engine::JniHelper;

// Either folder may be null or empty: its default is taken (and logged at start-up).
FIZZ_ENGINE_EXPORT(void, nativeSetFolders)(JNIEnv* env, jclass, jstring contentFolder, jstring writableFolder) {
  HostEnvironment::shared().setContentFolder(JniHelper::jstringToString(env, contentFolder));
  HostEnvironment::shared().setWritableFolder(JniHelper::jstringToString(env, writableFolder));
}

// The device's locale ("zh_CN", "zh", "en_US", …); null or empty: English.
FIZZ_ENGINE_EXPORT(void, nativeSetLanguage)(JNIEnv* env, jclass, jstring locale) {
  HostEnvironment::shared().setLanguage(JniHelper::jstringToString(env, locale));
}

// An object with `void log(int level, String line)`; null: stderr again.
FIZZ_ENGINE_EXPORT(void, nativeSetLogSink)(JNIEnv* env, jclass, jobject sink) {
  HostEnvironment::shared().setLogSink(makeJavaLogSink(env, sink));
}

// "none" (or empty): silent. The library carries no sound device of its own (a program that links the
// engine, as the desktop player does, installs one itself); any other name: silent too, logged.
// Returns whether the named device is the one in use.
FIZZ_ENGINE_EXPORT(jboolean, nativeSetAudioBackend)(JNIEnv* env, jclass, jstring name) {
  const std::string backend = JniHelper::jstringToString(env, name);
  HostEnvironment::shared().setAudioEngine(nullptr, "");
  if (backend == "none" || backend.empty()) return JNI_TRUE;
  engine::logWarning("host: no sound device \"%.32s\" in this library; sounds are silent", backend.c_str());
  return JNI_FALSE;
}
