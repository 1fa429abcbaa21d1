// Wakes a host that renders on demand through its renderer's requestRender(), on the thread that queued
// the work; a thread the VM does not know (the HTTP worker) is attached as a daemon.
#include "RendererWake.h"

#include "base/Log.h"
#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

// Set while this thread is inside requestRender(): a host method that calls back into the library (and so
// wakes it again) does not go round for ever.
thread_local bool t_waking = false;

}  // namespace

RendererWake& RendererWake::shared() {
  // Never destroyed: a worker thread may still wake the host while the process exits.
  static RendererWake* wake = new RendererWake();
  return *wake;
}

void RendererWake::attach(JNIEnv* env, jobject renderer) {
  if (!env) return;
  JavaVM* vm = nullptr;
  jobject kept = nullptr;
  jmethodID method = nullptr;
  if (renderer && env->GetJavaVM(&vm) == JNI_OK && vm) {
    jclass type = env->GetObjectClass(renderer);
    method = type ? env->GetMethodID(type, "requestRender", "()V") : nullptr;
    if (type) env->DeleteLocalRef(type);
    // No such method is the expected case of a host that renders continuously: not an error.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      method = nullptr;
    }
    if (method) kept = env->NewGlobalRef(renderer);
  }
  jobject released = nullptr;
  bool tell = false;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    released = renderer_;
    renderer_ = kept;
    requestRender_ = kept ? method : nullptr;
    vm_ = kept ? vm : nullptr;
    if (!kept && !toldMissing_) tell = toldMissing_ = true;
  }
  // No wake can be calling through it now: a wake holds the lock for its call.
  if (released) env->DeleteGlobalRef(released);
  if (tell) {
    engine::logInfo(
        "host: the renderer has no void requestRender(); the library does not wake the host, which sees work "
        "from other threads at its next frame");
  }
}

void RendererWake::wake(void* user) {
  if (user) static_cast<RendererWake*>(user)->requestRender();
}

void RendererWake::requestRender() {
  if (t_waking) return;
  JavaVM* vm = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    vm = vm_;
  }
  // The VM may have been shut down by its host since: then there is no one to wake.
  if (!vm || JniHelper::getJavaVM() != vm) return;
  JNIEnv* env = JniHelper::threadEnv(vm, JniHelper::Attach::AsDaemon);
  if (!env) return;
  // A Java error pending on this thread (the wake came from inside a native call) is kept for its caller.
  jthrowable pending = env->ExceptionOccurred();
  if (pending) env->ExceptionClear();
  {
    // Held for the call, so that once attach() has returned the renderer it replaced is never called again.
    // The local reference keeps the object for a host method that calls nativeInit itself.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    jobject renderer = vm_ == vm && renderer_ ? env->NewLocalRef(renderer_) : nullptr;
    if (renderer) {
      t_waking = true;
      env->CallVoidMethod(renderer, requestRender_);
      t_waking = false;
      if (env->ExceptionCheck()) env->ExceptionClear();
      env->DeleteLocalRef(renderer);
    }
  }
  if (pending) {
    env->Throw(pending);
    env->DeleteLocalRef(pending);
  }
}
