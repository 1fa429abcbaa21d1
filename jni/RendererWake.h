// The C API's wake for a JVM host: the renderer object's `void requestRender()`, called from any thread.
#pragma once
#include <jni.h>

#include <mutex>

class RendererWake {
 public:
  static RendererWake& shared();

  // Makes `renderer` the object the wake calls (kept as a global reference) and releases the one before; a
  // wake running on another thread ends first. A renderer whose class has no requestRender()V, or none at
  // all, leaves nothing to wake; logged once.
  void attach(JNIEnv* env, jobject renderer);

  // The C API's wake callback; `user` is the shared RendererWake. Never logs (the log may be busy on this
  // thread), waits for nothing but another thread's wake, and does nothing once the VM is gone. A wake on a
  // thread already inside requestRender() (the host called back in) is dropped.
  static void wake(void* user);

 private:
  void requestRender();

  // Recursive: a host whose requestRender() calls nativeInit takes it again on the same thread.
  std::recursive_mutex mutex_;
  JavaVM* vm_ = nullptr;
  jobject renderer_ = nullptr;
  jmethodID requestRender_ = nullptr;
  bool toldMissing_ = false;
};
