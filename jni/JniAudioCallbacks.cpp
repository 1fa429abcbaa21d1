// Each sound call as one JNI call of a static method of the host's audio class.
#include "JniAudioCallbacks.h"

#include "CallbackTables.h"
#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

// Fills the C API's audio table with functions that forward to static Java methods. A call goes
// from the table through JniAudioCalls, often by way of a helper for its argument shape, to
// callStatic, which looks the method up afresh, runs the call and clears what it threw. The
// table's user pointer is ignored, as nothing is kept between calls.
const char* const kAudioClass = "com/zorvikstudio/engine/EngineAudio";

// Runs `call(env, class, method)` when the method exists; a thrown exception is cleared and logged.
template <typename Call>
void callStatic(const char* method, const char* signature, Call call) {
  JniHelper::MethodInfo info;
  // Without the method the call is skipped, so a result variable captured by the lambda keeps its
  // starting value.
  if (!JniHelper::getStaticMethodInfo(info, kAudioClass, method, signature)) return;
  call(info.env, info.classID, info.methodID);
  JniHelper::clearException(info.env, method);
  info.release();
}

void none(const char* method) {
  callStatic(method, "()V", [](JNIEnv* env, jclass c, jmethodID m) { env->CallStaticVoidMethod(c, m); });
}

void path(const char* method, const char* file) {
  callStatic(method, "(Ljava/lang/String;)V", [file](JNIEnv* env, jclass c, jmethodID m) {
    jstring s = JniHelper::newString(env, file);
    env->CallStaticVoidMethod(c, m, s);
    // Deleted at once, since on a thread attached from native code no return to Java would free
    // it. JNI allows this even while an exception is pending.
    if (s) env->DeleteLocalRef(s);
  });
}

void volume(const char* method, float value) {
  callStatic(method, "(F)V", [value](JNIEnv* env, jclass c, jmethodID m) {
    env->CallStaticVoidMethod(c, m, static_cast<jfloat>(value));
  });
}

// The table's calls, by the names audioCallbackTable fills it from.
struct JniAudioCalls {
  static void preloadEffect(void*, const char* file) { path("preloadEffect", file); }
  static void unloadEffect(void*, const char* file) { path("unloadEffect", file); }
  static unsigned playEffect(void*, const char* file, int loop) {
    // Captured by reference, which works because callStatic runs the lambda before it returns; 0
    // stays the answer when the method is missing.
    jint id = 0;
    callStatic("playEffect", "(Ljava/lang/String;Z)I", [&](JNIEnv* env, jclass c, jmethodID m) {
      jstring s = JniHelper::newString(env, file);
      id = env->CallStaticIntMethod(c, m, s, loop ? JNI_TRUE : JNI_FALSE);
      // After a throw the returned number means nothing. The exception is left pending here for
      // callStatic to clear and log.
      if (env->ExceptionCheck()) id = 0;
      if (s) env->DeleteLocalRef(s);
    });
    // A negative id also counts as nothing playing: -1 becomes 0, while 7 stays 7.
    return id > 0 ? static_cast<unsigned>(id) : 0;
  }
  static void stopEffect(void*, unsigned id) {
    callStatic("stopEffect", "(I)V",
               [id](JNIEnv* env, jclass c, jmethodID m) { env->CallStaticVoidMethod(c, m, static_cast<jint>(id)); });
  }
  static void pauseAllEffects(void*) { none("pauseAllEffects"); }
  static void resumeAllEffects(void*) { none("resumeAllEffects"); }
  static void stopAllEffects(void*) { none("stopAllEffects"); }
  static void preloadMusic(void*, const char* file) { path("preloadBackgroundMusic", file); }
  static void playMusic(void*, const char* file, int loop) {
    callStatic("playBackgroundMusic", "(Ljava/lang/String;Z)V", [&](JNIEnv* env, jclass c, jmethodID m) {
      jstring s = JniHelper::newString(env, file);
      env->CallStaticVoidMethod(c, m, s, loop ? JNI_TRUE : JNI_FALSE);
      if (s) env->DeleteLocalRef(s);
    });
  }
  static void stopMusic(void*) { none("stopBackgroundMusic"); }
  static void pauseMusic(void*) { none("pauseBackgroundMusic"); }
  static void resumeMusic(void*) { none("resumeBackgroundMusic"); }
  static void setMusicVolume(void*, float value) { volume("setBackgroundMusicVolume", value); }
  static void setEffectsVolume(void*, float value) { volume("setEffectsVolume", value); }
};

}  // namespace

const fizzlet_audio_callbacks* jniAudioCallbacks() {
  // Built once, on the first call, and kept for the process, so each start of the library is given
  // the same address.
  static const fizzlet_audio_callbacks table = audioCallbackTable<JniAudioCalls>();
  return &table;
}
