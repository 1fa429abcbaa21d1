// Java bridge support: VM keeping, thread attachment, method lookup, string conversion, exception hygiene.
#include "JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "base/Log.h"
#include "base/Utf8.h"

namespace engine {
namespace {

// Gives native code a JNIEnv on whichever thread it runs, and wraps method lookup, string
// conversion and exception clearing around it. setJavaVM() has to come first, since getEnv()
// returns null until a VM is stored. A thread attached by getEnv() keeps the VM in a pthread key,
// whose destructor detaches it at thread exit.
std::atomic<JavaVM*> g_vm{nullptr};
pthread_key_t g_detachKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

// Threads we attached are detached when they end; the key's value is the VM they were attached to.
void detachThread(void* vm) {
  if (vm) static_cast<JavaVM*>(vm)->DetachCurrentThread();
}
void makeKey() {
  pthread_key_create(&g_detachKey, detachThread);
}

// A failed lookup leaves NoClassDefFoundError or NoSuchMethodError pending; the miss is logged once.
bool discardException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Code points from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

}  // namespace

// Clearing classID makes a second call harmless. On a natively attached thread, local references
// otherwise pile up until it detaches.
void JniHelper::MethodInfo::release() {
  if (env && classID) env->DeleteLocalRef(classID);
  classID = nullptr;
  methodID = nullptr;
}

void JniHelper::setJavaVM(JavaVM* vm) {
  pthread_once(&g_keyOnce, makeKey);
  g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
  return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = g_vm.load();
  if (!vm) return nullptr;
  JNIEnv* env = threadEnv(vm, Attach::Normal);
  if (!env) logError("JniHelper: the thread has no environment in the VM and could not be attached");
  return env;
}

JNIEnv* JniHelper::threadEnv(JavaVM* vm, Attach attach) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED) return nullptr;
  void** out = reinterpret_cast<void**>(&env);
  const jint attached = attach == Attach::AsDaemon ? vm->AttachCurrentThreadAsDaemon(out, nullptr)
                                                   : vm->AttachCurrentThread(out, nullptr);
  if (attached != JNI_OK) return nullptr;
  pthread_once(&g_keyOnce, makeKey);
  pthread_setspecific(g_detachKey, vm);
  return env;
}

bool JniHelper::getStaticMethodInfo(MethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
  info = MethodInfo();
  if (!className || !methodName || !signature) return false;
  JNIEnv* env = getEnv();
  if (!env) return false;
  jclass cls = env->FindClass(className);
  // discardException comes first in the test so that it runs even when cls is null; a pending
  // exception would make the next JNI calls invalid.
  if (discardException(env) || !cls) {
    if (cls) env->DeleteLocalRef(cls);
    logWarning("JniHelper: class %s not found", className);
    return false;
  }
  jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
  if (discardException(env) || !method) {
    env->DeleteLocalRef(cls);
    logWarning("JniHelper: static method %s.%s%s not found", className, methodName, signature);
    return false;
  }
  // Filled in only after both lookups succeed, so a failure leaves info in its default state. On
  // success the caller holds the class reference until release().
  info.env = env;
  info.classID = cls;
  info.methodID = method;
  return true;
}

// Converts from UTF-16 because JNI's own UTF functions use a modified form, which writes
// characters above 0xFFFF as two encoded surrogates.
std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
  if (!env || !text) return std::string();
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (clearException(env, "GetStringChars") || !chars) return std::string();
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    uint32_t c = chars[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      // Joins a pair into one code point: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra increment skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    appendUtf8(out, c);
  }
  env->ReleaseStringChars(text, chars);
  return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
  if (!env) return nullptr;
  std::u16string units;
  // Enough for any input, as UTF-16 needs no more units than UTF-8 needs bytes.
  units.reserve(text.size());
  // The loop has no step of its own: decodeUtf8 moves i past what it read.
  for (size_t i = 0; i < text.size();) appendUtf16(units, decodeUtf8(text, i, Utf8Rule::kScalarValues));
  jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (clearException(env, "NewString")) return nullptr;
  return result;
}

// Returns true if an exception was pending, which tells callers to discard the result of their
// last call.
bool JniHelper::clearException(JNIEnv* env, const char* context) {
  if (!env || !env->ExceptionCheck()) return false;
  jthrowable error = env->ExceptionOccurred();
  // Must precede the lookups below, which may not be made while an exception is pending; the
  // throwable stays usable through its local reference.
  env->ExceptionClear();
  std::string description = "unknown";
  if (error) {
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
      auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
      if (env->ExceptionCheck()) {
        // toString() is Java code and can throw too; the description then stays "unknown".
        env->ExceptionClear();
      } else if (text) {
        const char* utf = env->GetStringUTFChars(text, nullptr);
        if (utf) {
          description = utf;
          env->ReleaseStringUTFChars(text, utf);
        }
        env->DeleteLocalRef(text);
      }
    } else if (env->ExceptionCheck()) {
      env->ExceptionClear();
    }
    if (objectClass) env->DeleteLocalRef(objectClass);
    env->DeleteLocalRef(error);
  }
  logWarning("JniHelper: Java exception cleared after %s: %s", context ? context : "a call", description.c_str());
  return true;
}

}  // namespace engine
