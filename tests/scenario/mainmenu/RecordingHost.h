// A host class in process without a JVM: a hand-made JavaVM and JNIEnv whose static-method calls on
// the game's host class are recorded by name and answered from settable values.
#pragma once
#include <jni.h>

#include <cstdarg>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CallbackHostTransport.h"
#include "JniHostCallbacks.h"
#include "services/JniHelper.h"

class RecordingHost {
 public:
  // What the host answers.
  bool interstitialAvailable = false;
  int channel = 0;
  // Runs inside each recorded call, before it returns (to look at the game's state at that moment).
  std::function<void(const std::string& method)> onCall;

  RecordingHost() {
    instance() = this;
    vmTable_.GetEnv = &getEnv;
    vmTable_.AttachCurrentThread = &attach;
    vmTable_.DetachCurrentThread = &detach;
    vm_.functions = &vmTable_;
    envTable_.FindClass = &findClass;
    envTable_.GetStaticMethodID = &getStaticMethodID;
    // The C++ JNIEnv wrappers forward their variadic calls to the va_list forms.
    envTable_.CallStaticVoidMethodV = &callVoid;
    envTable_.CallStaticBooleanMethodV = &callBool;
    envTable_.CallStaticIntMethodV = &callInt;
    envTable_.CallStaticObjectMethodV = &callObject;
    envTable_.ExceptionCheck = &exceptionCheck;
    envTable_.ExceptionClear = &exceptionClear;
    envTable_.ExceptionOccurred = &exceptionOccurred;
    envTable_.DeleteLocalRef = &deleteLocalRef;
    envTable_.NewString = &newString;
    env_.functions = &envTable_;
    engine::JniHelper::setJavaVM(&vm_);
    // The bridge reaches it as a JVM host's start gives it: through the JNI host callbacks.
    static CallbackHostTransport transport(*jniHostCallbacks());
    HostTransport::setShared(&transport);
  }
  ~RecordingHost() {
    engine::JniHelper::setJavaVM(nullptr);
    instance() = nullptr;
  }
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  const std::vector<std::string>& calls() const { return calls_; }
  int count(const std::string& method) const {
    int n = 0;
    for (const std::string& c : calls_) n += c == method;
    return n;
  }
  void clear() { calls_.clear(); }

 private:
  static RecordingHost*& instance() {
    static RecordingHost* host = nullptr;
    return host;
  }
  // Method ids point at their interned names.
  static std::string nameOf(jmethodID id) { return id ? *reinterpret_cast<const std::string*>(id) : std::string(); }
  void record(jmethodID id) {
    calls_.push_back(nameOf(id));
    if (onCall) onCall(calls_.back());
  }

  static jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = &instance()->env_;
    return JNI_OK;
  }
  static jint JNICALL attach(JavaVM*, void** env, void*) {
    *env = &instance()->env_;
    return JNI_OK;
  }
  static jint JNICALL detach(JavaVM*) { return JNI_OK; }
  static jclass JNICALL findClass(JNIEnv*, const char* name) {
    return std::strcmp(name, "com/zorvikstudio/fizzlet/Fizzlet") == 0 ? &instance()->class_ : nullptr;
  }
  static jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass, const char* name, const char*) {
    std::deque<std::string>& names = instance()->names_;
    for (std::string& n : names) {
      if (n == name) return reinterpret_cast<jmethodID>(&n);
    }
    names.emplace_back(name);
    return reinterpret_cast<jmethodID>(&names.back());
  }
  static void JNICALL callVoid(JNIEnv*, jclass, jmethodID id, va_list) { instance()->record(id); }
  static jboolean JNICALL callBool(JNIEnv*, jclass, jmethodID id, va_list) {
    instance()->record(id);
    return nameOf(id) == "showInterstitialAdStatic" && instance()->interstitialAvailable ? JNI_TRUE : JNI_FALSE;
  }
  static jint JNICALL callInt(JNIEnv*, jclass, jmethodID id, va_list) {
    instance()->record(id);
    return nameOf(id) == "getChannel" ? instance()->channel : 0;
  }
  // Text answers (the app version) are null: the bridge then gives an empty text.
  static jobject JNICALL callObject(JNIEnv*, jclass, jmethodID id, va_list) {
    instance()->record(id);
    return nullptr;
  }
  static jboolean JNICALL exceptionCheck(JNIEnv*) { return JNI_FALSE; }
  static void JNICALL exceptionClear(JNIEnv*) {}
  static jthrowable JNICALL exceptionOccurred(JNIEnv*) { return nullptr; }
  static void JNICALL deleteLocalRef(JNIEnv*, jobject) {}
  static jstring JNICALL newString(JNIEnv*, const jchar*, jsize) { return &instance()->text_; }

  JNIInvokeInterface_ vmTable_{};
  JavaVM vm_{};
  JNINativeInterface_ envTable_{};
  JNIEnv env_{};
  _jclass class_;
  _jstring text_;
  std::deque<std::string> names_;
  std::vector<std::string> calls_;
};
