// Delivery of log lines to the host's Java object, without ever logging from inside the sink.
#include "JavaLogSink.h"

#include <pthread.h>

#include <cstdio>
#include <memory>
#include <string>

#include "services/JniHelper.h"

namespace {

pthread_key_t g_detachKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

void detachThread(void* vm) {
  if (vm) static_cast<JavaVM*>(vm)->DetachCurrentThread();
}
void makeKey() {
  pthread_key_create(&g_detachKey, detachThread);
}

// The calling thread's environment, attaching it as a daemon when needed; null on any failure. Writes
// nothing to the log: the caller is the log itself.
JNIEnv* quietEnv(JavaVM* vm) {
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  pthread_once(&g_keyOnce, makeKey);
  pthread_setspecific(g_detachKey, vm);
  return env;
}

int javaLevel(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Debug:
      return 3;
    case engine::LogLevel::Info:
      return 4;
    case engine::LogLevel::Warning:
      return 5;
    case engine::LogLevel::Error:
      return 6;
  }
  return 4;
}

// Holds the global reference for as long as some copy of the sink exists.
struct JavaTarget {
  JavaVM* vm = nullptr;
  jobject object = nullptr;
  jmethodID log = nullptr;
  ~JavaTarget() {
    JNIEnv* env = vm && engine::JniHelper::getJavaVM() == vm ? quietEnv(vm) : nullptr;
    if (env && object) env->DeleteGlobalRef(object);
  }
};

void toStderr(engine::LogLevel level, const std::string& line) {
  std::fprintf(stderr, "[fizzlet %d] %s\n", javaLevel(level), line.c_str());
}

}  // namespace

engine::LogSink makeJavaLogSink(JNIEnv* env, jobject target) {
  if (!env || !target) return engine::LogSink();
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || !vm) return engine::LogSink();
  jclass type = env->GetObjectClass(target);
  jmethodID log = type ? env->GetMethodID(type, "log", "(ILjava/lang/String;)V") : nullptr;
  if (type) env->DeleteLocalRef(type);
  if (engine::JniHelper::clearException(env, "log sink") || !log) {
    engine::logWarning("host: the log sink has no method void log(int, String); lines stay on stderr");
    return engine::LogSink();
  }
  auto held = std::make_shared<JavaTarget>();
  held->vm = vm;
  held->object = env->NewGlobalRef(target);
  held->log = log;
  return [held](engine::LogLevel level, const std::string& line) {
    // The VM may have been shut down by its host since; then only stderr is left.
    JNIEnv* e = engine::JniHelper::getJavaVM() == held->vm ? quietEnv(held->vm) : nullptr;
    if (!e) return toStderr(level, line);
    jstring text = engine::JniHelper::newString(e, line);
    if (text) {
      e->CallVoidMethod(held->object, held->log, static_cast<jint>(javaLevel(level)), text);
      e->DeleteLocalRef(text);
    }
    if (!text || e->ExceptionCheck()) {
      e->ExceptionClear();
      toStderr(level, line);
    }
  };
}
