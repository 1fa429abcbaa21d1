// Delivery of log lines to the host's Java object, without ever logging from inside the sink.
#include "JavaLogSink.h"

#include <pthread.h>

#include <cstdio>

#include "base/Log.h"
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

void toStderr(int level, const char* line) {
  std::fprintf(stderr, "[fizzlet %d] %s\n", level, line ? line : "");
}

}  // namespace

struct JavaLogTarget {
  JavaVM* vm = nullptr;
  jobject object = nullptr;
  jmethodID log = nullptr;
};

JavaLogTarget* makeJavaLogTarget(JNIEnv* env, jobject object, JavaLogTarget* previous) {
  if (!env || !object) return nullptr;
  if (previous && env->IsSameObject(previous->object, object)) return previous;
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || !vm) return nullptr;
  jclass type = env->GetObjectClass(object);
  jmethodID log = type ? env->GetMethodID(type, "log", "(ILjava/lang/String;)V") : nullptr;
  if (type) env->DeleteLocalRef(type);
  if (engine::JniHelper::clearException(env, "log sink") || !log) {
    engine::logWarning("host: the log sink has no method void log(int, String); lines stay on stderr");
    return nullptr;
  }
  auto* target = new JavaLogTarget();
  target->vm = vm;
  target->object = env->NewGlobalRef(object);
  target->log = log;
  return target;
}

void javaLog(void* user, int level, const char* line) {
  auto* target = static_cast<JavaLogTarget*>(user);
  // The VM may have been shut down by its host since; then only stderr is left.
  JNIEnv* e = target && engine::JniHelper::getJavaVM() == target->vm ? quietEnv(target->vm) : nullptr;
  if (!e) return toStderr(level, line);
  jstring text = engine::JniHelper::newString(e, line ? line : "");
  if (text) {
    e->CallVoidMethod(target->object, target->log, static_cast<jint>(level), text);
    e->DeleteLocalRef(text);
  }
  if (!text || e->ExceptionCheck()) {
    e->ExceptionClear();
    toStderr(level, line);
  }
}
