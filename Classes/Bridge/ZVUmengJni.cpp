// Calls into the analytics host class; texts go out as Java strings, a null text as "".
#include "ZVUmengJni.h"

#include <string>
#include <vector>

#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

// Turns analytics calls into static method calls on the Java class named here, with the signature
// choosing among Java overloads of one name. Calls that take only texts and a number go through
// textCall and its siblings, which make the Java strings in a LocalRefs and hand them to callVoid.
// The attribute event and the configuration query do their own JNI work, since one passes arrays
// and the other reads an answer. A failed method lookup ends the call quietly, and an exception
// from the Java method is cleared before any further JNI work.
const char* const kUmengClass = "com/zorvikstudio/fizzlet/ZVJniUmengHelper";

// Local references made for one call, dropped together.
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) : env_(env) {}
  ~LocalRefs() {
    // Without this the references would last until control returns to Java, and frequent events
    // from a long-running native loop could fill the local reference table.
    for (jobject o : refs_) env_->DeleteLocalRef(o);
  }
  jstring text(const char* s) { return keep(JniHelper::newString(env_, s)); }
  template <typename T>
  T keep(T ref) {
    // Nulls are not stored, so the destructor can delete each entry without a check; the caller
    // still gets the null back.
    if (ref) refs_.push_back(ref);
    return ref;
  }

 private:
  JNIEnv* env_;
  std::vector<jobject> refs_;
};

// The arguments must match the signature in number, order and type, because a variadic JNI call
// does not check them. This is why the callers cast their numbers to jint first.
template <typename... Args>
void callVoid(const char* method, const char* signature, Args... args) {
  JniHelper::MethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kUmengClass, method, signature)) return;
  info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
  // Cleared before the release here and before the caller's LocalRefs deletes its strings; left
  // pending, the exception would surface once control returned to Java.
  JniHelper::clearException(info.env, method);
  info.release();
}

void textCall(const char* method, const char* a) {
  JNIEnv* env = JniHelper::getEnv();
  if (!env) return;
  // Declared before the call and destroyed after it, so the string stays valid while the Java
  // method runs. The sibling helpers below rely on the same order.
  LocalRefs refs(env);
  callVoid(method, "(Ljava/lang/String;)V", refs.text(a));
}

void textTextCall(const char* method, const char* a, const char* b) {
  JNIEnv* env = JniHelper::getEnv();
  if (!env) return;
  LocalRefs refs(env);
  callVoid(method, "(Ljava/lang/String;Ljava/lang/String;)V", refs.text(a), refs.text(b));
}

void textIntCall(const char* method, const char* a, int n) {
  JNIEnv* env = JniHelper::getEnv();
  if (!env) return;
  LocalRefs refs(env);
  callVoid(method, "(Ljava/lang/String;I)V", refs.text(a), static_cast<jint>(n));
}

void textTextIntCall(const char* method, const char* a, const char* b, int n) {
  JNIEnv* env = JniHelper::getEnv();
  if (!env) return;
  LocalRefs refs(env);
  callVoid(method, "(Ljava/lang/String;Ljava/lang/String;I)V", refs.text(a), refs.text(b), static_cast<jint>(n));
}

// Non-text keys and values are sent as their text form so that the arrays always line up.
std::string textOf(const engine::RefObject* o) {
  // The cast gives null for a null object too, so a missing value takes the same path as one that
  // is not a RefString.
  if (auto* s = dynamic_cast<const engine::RefString*>(o)) return s->getString();
  return std::string();
}

}  // namespace

void ZVUmengBeginLogPageView(const char* page) {
  textCall("beginLogPageView", page);
}
void ZVUmengEndLogPageView(const char* page) {
  textCall("endLogPageView", page);
}
void ZVUmengEvent(const char* eventId) {
  textCall("event", eventId);
}
void ZVUmengEventLabel(const char* eventId, const char* label) {
  textTextCall("event", eventId, label);
}
void ZVUmengEventAcc(const char* eventId, int count) {
  textIntCall("event", eventId, count);
}
void ZVUmengEventLabelAcc(const char* eventId, const char* label, int count) {
  textTextIntCall("event", eventId, label, count);
}

void ZVUmengEventAttributes(const char* eventId, const engine::RefDictionary* attributes) {
  JniHelper::MethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kUmengClass, "event",
                                      "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V"))
    return;
  JNIEnv* env = info.env;
  // A null dictionary gives two arrays of length 0, and the event is still sent.
  const jsize n = attributes ? static_cast<jsize>(attributes->count()) : 0;
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray keys = stringClass ? env->NewObjectArray(n, stringClass, nullptr) : nullptr;
  jobjectArray values = stringClass ? env->NewObjectArray(n, stringClass, nullptr) : nullptr;
  // clearException stands first so that it runs whatever the arrays hold. If either array is
  // missing, the event is dropped and only the clean-up below is done.
  if (!JniHelper::clearException(env, "attribute arrays") && keys && values) {
    if (attributes) {
      jsize i = 0;
      for (const auto& entry : attributes->entries()) {
        // An integer key 7 is sent as "7"; a text key goes out unchanged.
        const std::string key = entry.key.isInteger ? std::to_string(entry.key.integer) : entry.key.text;
        jstring k = JniHelper::newString(env, key);
        jstring v = JniHelper::newString(env, textOf(entry.value));
        env->SetObjectArrayElement(keys, i, k);
        env->SetObjectArrayElement(values, i, v);
        // The arrays hold their own references to the strings, so the local ones can go at once.
        // With 500 entries, two are alive at a time instead of 1000.
        if (k) env->DeleteLocalRef(k);
        if (v) env->DeleteLocalRef(v);
        ++i;
      }
    }
    jstring id = JniHelper::newString(env, eventId);
    env->CallStaticVoidMethod(info.classID, info.methodID, id, keys, values);
    JniHelper::clearException(env, "event");
    if (id) env->DeleteLocalRef(id);
  }
  // Each may be null when an earlier step failed, so each is tested by itself.
  for (jobject o : {static_cast<jobject>(keys), static_cast<jobject>(values), static_cast<jobject>(stringClass)})
    if (o) env->DeleteLocalRef(o);
  info.release();
}

void ZVUmengBeginEvent(const char* eventId) {
  textCall("beginEvent", eventId);
}
void ZVUmengEndEvent(const char* eventId) {
  textCall("endEvent", eventId);
}
void ZVUmengBeginEventLabel(const char* eventId, const char* label) {
  textTextCall("beginEvent", eventId, label);
}
void ZVUmengEndEventLabel(const char* eventId, const char* label) {
  textTextCall("endEvent", eventId, label);
}
void ZVUmengEventDuration(const char* eventId, int duration) {
  textIntCall("eventDuration", eventId, duration);
}
void ZVUmengEventDurationLabel(const char* eventId, const char* label, int duration) {
  textTextIntCall("eventDuration", eventId, label, duration);
}
void ZVUmengUpdateOnlineConfig() {
  callVoid("updateOnlineConfig", "()V");
}

engine::RefString* ZVUmengGetConfigParams(const char* key) {
  JniHelper::MethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kUmengClass, "getConfigParams", "(Ljava/lang/String;)Ljava/lang/String;"))
    return nullptr;
  JNIEnv* env = info.env;
  jstring k = JniHelper::newString(env, key);
  auto answer = static_cast<jstring>(env->CallStaticObjectMethod(info.classID, info.methodID, k));
  std::string text;
  // The answer is read only if the method did not throw and did not return null. Otherwise text
  // stays as initialised and a RefString is still made from it; the early null return above is for
  // a failed lookup alone.
  if (!JniHelper::clearException(env, "getConfigParams") && answer) text = JniHelper::jstringToString(env, answer);
  if (answer) env->DeleteLocalRef(answer);
  if (k) env->DeleteLocalRef(k);
  info.release();
  return engine::RefString::create(text);
}
