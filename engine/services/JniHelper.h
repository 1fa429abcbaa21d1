// The engine's Java bridge: the process's JavaVM, per-thread environments, static method lookup, strings.
#pragma once
#include <jni.h>

#include <string>

namespace engine {

class JniHelper {
 public:
  // What a successful lookup yields; classID is a local reference that release() drops.
  struct MethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
    void release();
  };

  // Kept from JNI_OnLoad (or from the desktop player's embedded VM); null detaches the bridge.
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();

  // The calling thread's environment, attaching the thread when needed; null without a VM.
  static JNIEnv* getEnv();

  // How threadEnv attaches a thread the VM does not know yet: the VM does not wait for a daemon when it
  // shuts down.
  enum class Attach { Normal, AsDaemon };
  // The calling thread's environment in `vm`, attaching the thread when needed (a thread attached here is
  // detached when it ends); null on any failure. Logs nothing, so that a log sink may use it too.
  static JNIEnv* threadEnv(JavaVM* vm, Attach attach);

  // Finds a static method by class path ("a/b/C"), name and JNI signature. False when there is no
  // VM, no such class or no such method; the pending lookup error is cleared and the miss is logged.
  static bool getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                  const char* signature);

  // Java string to UTF-8; a null reference or unreadable characters give "".
  static std::string jstringToString(JNIEnv* env, jstring text);
  // UTF-8 to a new Java string. Goes through UTF-16 so that characters outside the BMP and zero
  // bytes survive (NewStringUTF expects modified UTF-8). Invalid bytes become U+FFFD.
  static jstring newString(JNIEnv* env, const std::string& text);
  static jstring newString(JNIEnv* env, const char* text) { return newString(env, std::string(text ? text : "")); }

  // Clears a pending Java exception, logging it with the context; true when there was one.
  // Called after every call into Java, so a throwing host method never leaves the VM unusable.
  static bool clearException(JNIEnv* env, const char* context);
};

}  // namespace engine
