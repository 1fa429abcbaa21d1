// JNI calls of the host's static methods: texts as new Java strings, a thrown exception cleared and logged.
#include "JniHostTransport.h"

#include <algorithm>
#include <cstring>

#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

const char* const kHostClass = "com/zorvikstudio/fizzlet/Fizzlet";

// The local references a call made, dropped when it ends.
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) : env_(env) {}
  ~LocalRefs() {
    for (jobject o : refs_)
      if (o) env_->DeleteLocalRef(o);
  }
  LocalRefs(const LocalRefs&) = delete;
  LocalRefs& operator=(const LocalRefs&) = delete;
  jobject keep(jobject o) {
    refs_.push_back(o);
    return o;
  }

 private:
  JNIEnv* env_;
  std::vector<jobject> refs_;
};

// The one array-of-texts argument, as the host method takes it; null when it cannot be built.
jobjectArray textArray(JNIEnv* env, const std::vector<std::string>& texts) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (JniHelper::clearException(env, "java/lang/String") || !stringClass) return nullptr;
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  env->DeleteLocalRef(stringClass);
  if (JniHelper::clearException(env, "NewObjectArray") || !array) return nullptr;
  for (size_t i = 0; i < texts.size(); ++i) {
    jstring s = JniHelper::newString(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
    if (s) env->DeleteLocalRef(s);
  }
  return array;
}

}  // namespace

HostTransport::Outcome JniHostTransport::call(const char* method, const char* signature,
                                              const std::vector<std::string>& args, Result* result) {
  JniHelper::MethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kHostClass, method, signature)) return Outcome::Missing;
  JNIEnv* env = info.env;
  LocalRefs refs(env);
  // Every host method takes no argument, one or three texts, or one array of texts. The variadic
  // calls are the ones every JNI environment gives (test doubles included).
  jobject a[3] = {nullptr, nullptr, nullptr};
  const size_t count = std::strncmp(signature, "([", 2) == 0 ? 1 : std::min<size_t>(args.size(), 3);
  if (std::strncmp(signature, "([", 2) == 0) {
    a[0] = refs.keep(textArray(env, args));
    if (!a[0]) {
      info.release();
      return Outcome::Threw;
    }
  } else {
    for (size_t i = 0; i < count; ++i) a[i] = refs.keep(JniHelper::newString(env, args[i]));
  }
  const char returns = std::strchr(signature, ')')[1];
  jclass c = info.classID;
  jmethodID m = info.methodID;
  Result answer;
  jstring text = nullptr;
  if (returns == 'Z') {
    const jboolean r = count == 0 ? env->CallStaticBooleanMethod(c, m) : env->CallStaticBooleanMethod(c, m, a[0]);
    answer.flag = r != JNI_FALSE;
  } else if (returns == 'I') {
    answer.number =
        static_cast<int>(count == 0 ? env->CallStaticIntMethod(c, m) : env->CallStaticIntMethod(c, m, a[0]));
  } else if (returns == 'L') {
    text =
        static_cast<jstring>(count == 0 ? env->CallStaticObjectMethod(c, m) : env->CallStaticObjectMethod(c, m, a[0]));
    refs.keep(text);
  } else if (count == 0) {
    env->CallStaticVoidMethod(c, m);
  } else if (count == 1) {
    env->CallStaticVoidMethod(c, m, a[0]);
  } else {
    env->CallStaticVoidMethod(c, m, a[0], a[1], a[2]);
  }
  // The exception is checked before the answer is read.
  const bool threw = JniHelper::clearException(env, method);
  if (!threw && text) answer.text = JniHelper::jstringToString(env, text);
  info.release();
  if (threw) return Outcome::Threw;
  if (result) *result = answer;
  return Outcome::Done;
}
