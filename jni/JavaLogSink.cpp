// Delivery of log lines to the host's Java object, without ever logging from inside the sink.
#include "JavaLogSink.h"

#include <cstdio>

#include "base/Log.h"
#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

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
  if (JniHelper::clearException(env, "log sink") || !log) {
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
  // The VM may have been shut down by its host since; then only stderr is left. A thread the VM does not
  // know is attached as a daemon, so that a logging thread never holds up the VM's end.
  JNIEnv* e = target && JniHelper::getJavaVM() == target->vm
                  ? JniHelper::threadEnv(target->vm, JniHelper::Attach::AsDaemon)
                  : nullptr;
  if (!e) return toStderr(level, line);
  jstring text = JniHelper::newString(e, line ? line : "");
  if (text) {
    e->CallVoidMethod(target->object, target->log, static_cast<jint>(level), text);
    e->DeleteLocalRef(text);
  }
  if (!text || e->ExceptionCheck()) {
    e->ExceptionClear();
    toStderr(level, line);
  }
}
