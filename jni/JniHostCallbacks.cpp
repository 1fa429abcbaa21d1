// Each host callback as one JNI call of a static method; texts go out as new Java strings and a thrown
// exception is cleared and logged (a failed call).
#include "JniHostCallbacks.h"

#include <string>
#include <vector>

#include "CallbackTables.h"
#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

// Fills the C API's host table with functions that forward to static methods of two Java classes,
// the activity and the analytics helper. Each call passes through callStatic, which looks the
// method up, lends the lambda a LocalRefs for its Java objects and turns the outcome into DONE,
// MISSING or FAILED. Plain results are written through out pointers, while text results wait in a
// per-thread string. Signatures must match the Java declarations exactly, or the call is reported
// as MISSING.
const char* const kHostClass = "com/zorvikstudio/fizzlet/Fizzlet";
const char* const kAnalyticsClass = "com/zorvikstudio/fizzlet/ZVJniUmengHelper";
const char* const kText = "Ljava/lang/String;";

// The local references one call made, dropped when it ends.
class LocalRefs {
 public:
  explicit LocalRefs(JNIEnv* env) : env_(env) {}
  // Needed because a thread attached from native code has no Java frame whose return would free
  // its local references; they would pile up until it detached. Deleting them is allowed while an
  // exception is pending.
  ~LocalRefs() {
    for (jobject o : refs_)
      if (o) env_->DeleteLocalRef(o);
  }
  LocalRefs(const LocalRefs&) = delete;
  LocalRefs& operator=(const LocalRefs&) = delete;
  // A null text goes out as an empty Java string, so the Java side isn't handed null for it.
  jstring text(const char* s) { return static_cast<jstring>(keep(JniHelper::newString(env_, s ? s : ""))); }
  // Takes over a local reference and gives it back for use; it must not be deleted elsewhere. Null
  // may be kept and is skipped at the end.
  jobject keep(jobject o) {
    refs_.push_back(o);
    return o;
  }
  // An array of texts; null when it cannot be made.
  jobjectArray texts(const char* const* items, int count) {
    jclass stringClass = env_->FindClass("java/lang/String");
    if (JniHelper::clearException(env_, "java/lang/String") || !stringClass) return nullptr;
    keep(stringClass);
    // A negative count gives an empty array, and the loop below then does not run.
    jobjectArray array = env_->NewObjectArray(count > 0 ? count : 0, stringClass, nullptr);
    if (JniHelper::clearException(env_, "NewObjectArray") || !array) return nullptr;
    keep(array);
    for (int i = 0; i < count; ++i) {
      jstring s = JniHelper::newString(env_, items && items[i] ? items[i] : "");
      env_->SetObjectArrayElement(array, i, s);
      // The array now holds the element, so the local reference can go at once. With 200 items,
      // only one element reference is alive at a time instead of 200.
      if (s) env_->DeleteLocalRef(s);
    }
    return array;
  }

 private:
  JNIEnv* env_;
  std::vector<jobject> refs_;
};

// Looks the method up and runs `call(env, refs, class, method)`; MISSING without it, FAILED when it threw.
template <typename Call>
int callStatic(const char* className, const char* method, const std::string& signature, Call call) {
  JniHelper::MethodInfo info;
  // Nothing has run at this point, so the caller's out values are left untouched by the lambda.
  if (!JniHelper::getStaticMethodInfo(info, className, method, signature.c_str())) return FIZZLET_HOST_MISSING;
  int status = FIZZLET_HOST_DONE;
  {
    // The inner block ends the references' life before info is released, while its env is still in
    // use.
    LocalRefs refs(info.env);
    if (!call(info.env, refs, info.classID, info.methodID)) status = FIZZLET_HOST_FAILED;
    // Checked even when the lambda returned true: lambdas leave a thrown exception pending and
    // rely on this line to clear it and report the failure.
    if (JniHelper::clearException(info.env, method)) status = FIZZLET_HOST_FAILED;
  }
  info.release();
  return status;
}

int hostVoid(const char* method) {
  // DONE says only that the Java method returned without throwing, not that what it set off has
  // finished.
  return callStatic(kHostClass, method, "()V", [](JNIEnv* env, LocalRefs&, jclass c, jmethodID m) {
    env->CallStaticVoidMethod(c, m);
    return true;
  });
}

int hostVoidText(const char* method, const char* arg) {
  return callStatic(kHostClass, method, std::string("(") + kText + ")V",
                    [arg](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
                      env->CallStaticVoidMethod(c, m, refs.text(arg));
                      return true;
                    });
}

// The text answer, kept for the library to copy before this thread's next host call.
thread_local std::string tAnswer;

int textAnswer(const char* className, const char* method, const char* arg, const char** out) {
  // A null arg selects the method without parameters, "()Ljava/lang/String;"; any other, even an
  // empty one, selects the method taking one String.
  const std::string signature = std::string("(") + (arg ? kText : "") + ")" + kText;
  // Cleared first, so that a missing or failed call answers with an empty text and not with the
  // one before.
  tAnswer.clear();
  const int status =
      callStatic(className, method, signature, [arg](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
        jobject answer = arg ? env->CallStaticObjectMethod(c, m, refs.text(arg)) : env->CallStaticObjectMethod(c, m);
        refs.keep(answer);
        // The string must not be read while an exception is pending, as JNI forbids most calls
        // then.
        if (env->ExceptionCheck()) return true;  // reported as failed by the caller's check
        tAnswer = JniHelper::jstringToString(env, static_cast<jstring>(answer));
        return true;
      });
  // Set whatever the status, so the pointer is never null. It stays valid until the next text
  // answer on the same thread overwrites the string.
  if (out) *out = tAnswer.c_str();
  return status;
}

// An analytics method taking an id, maybe a label and maybe a number, by the overload that fits.
int analytics(const char* method, const char* id, const char* label, bool withNumber, int number) {
  // The signature picks the Java overload. An id with no label and the number 3 gives
  // "(Ljava/lang/String;I)V"; with a label it has two Strings before the I.
  std::string signature = std::string("(") + kText + (label ? kText : "") + (withNumber ? "I" : "") + ")V";
  return callStatic(kAnalyticsClass, method, signature, [=](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
    jstring i = refs.text(id);
    // These branches must mirror the signature built above: JNI reads the variable arguments by
    // the method's signature, so a missing or extra one would be misread.
    if (label && withNumber) {
      env->CallStaticVoidMethod(c, m, i, refs.text(label), static_cast<jint>(number));
    } else if (label) {
      env->CallStaticVoidMethod(c, m, i, refs.text(label));
    } else if (withNumber) {
      env->CallStaticVoidMethod(c, m, i, static_cast<jint>(number));
    } else {
      env->CallStaticVoidMethod(c, m, i);
    }
    return true;
  });
}

// The table's calls, by the names hostCallbackTable fills it from.
struct JniHostCalls {
  static int setupThirdSdk(void*) { return hostVoid("setupThirdSDKStatic"); }
  static int showInterstitialAd(void*, int* shown) {
    return callStatic(kHostClass, "showInterstitialAdStatic", "()Z",
                      [shown](JNIEnv* env, LocalRefs&, jclass c, jmethodID m) {
                        const jboolean r = env->CallStaticBooleanMethod(c, m);
                        // Reduces the Java boolean to 0 or 1; the status, not this value, tells
                        // whether the call succeeded.
                        if (shown) *shown = r != JNI_FALSE;
                        return true;
                      });
  }
  static int openRateUrl(void*) { return hostVoid("openRateUrl"); }
  static int mailSupport(void*) { return hostVoid("mailSupport"); }
  static int gameExit(void*) { return hostVoid("gameExit"); }
  static int showFreeFishWall(void*) { return hostVoid("showFreeFishWallStatic"); }
  static int getChannel(void*, int* channel) {
    return callStatic(kHostClass, "getChannel", "()I", [channel](JNIEnv* env, LocalRefs&, jclass c, jmethodID m) {
      const jint r = env->CallStaticIntMethod(c, m);
      if (channel) *channel = static_cast<int>(r);
      return true;
    });
  }
  static int getAppVersion(void*, const char** text) { return textAnswer(kHostClass, "getAppVersion", nullptr, text); }
  static int showAlert(void*, const char* title, const char* message, const char* button) {
    return callStatic(kHostClass, "showAlertStatic", std::string("(") + kText + kText + kText + ")V",
                      [=](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
                        env->CallStaticVoidMethod(c, m, refs.text(title), refs.text(message), refs.text(button));
                        return true;
                      });
  }
  // The outcome of the purchase is no part of this status; it has natives of its own,
  // didPurchaseProduct and purchaseProductFailed.
  static int purchaseProduct(void*, const char* id) { return hostVoidText("purchaseProductStatic", id); }
  static int requestLocalizedPrice(void*, const char* const* ids, int count) {
    return callStatic(kHostClass, "requestLocalizedPrice", "([Ljava/lang/String;)V",
                      [=](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
                        jobjectArray array = refs.texts(ids, count);
                        // texts has already cleared any exception, so returning false is the only
                        // way callStatic learns of the failure.
                        if (!array) return false;
                        env->CallStaticVoidMethod(c, m, array);
                        return true;
                      });
  }
  static int openUrl(void*, const char* url) { return hostVoidText("openUrl", url); }
  static int openAppStore(void*, const char* appId) { return hostVoidText("openAppStore", appId); }
  static int isInstalledApp(void*, const char* appId, int* installed) {
    return callStatic(kHostClass, "isInstalledApp", std::string("(") + kText + ")Z",
                      [=](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
                        const jboolean r = env->CallStaticBooleanMethod(c, m, refs.text(appId));
                        if (installed) *installed = r != JNI_FALSE;
                        return true;
                      });
  }
  static int getAdKitFolder(void*, const char** text) {
    return textAnswer(kHostClass, "getZVAdKitFolderPath", nullptr, text);
  }
  static int showMoreGames(void*) { return hostVoid("showMoreGamesPage"); }
  static int pageView(void*, const char* page, int begin) {
    // begin selects the method's name; both methods take the page alone.
    return analytics(begin ? "beginLogPageView" : "endLogPageView", page, nullptr, false, 0);
  }
  static int event(void*, const char* id, const char* label, int hasCount, int count) {
    // A count of 0 is still sent when hasCount is set; without hasCount the count is ignored and
    // the overload without a number is called.
    return analytics("event", id, label, hasCount != 0, count);
  }
  static int eventAttributes(void*, const char* id, const char* const* keys, const char* const* values, int count) {
    return callStatic(kAnalyticsClass, "event", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V",
                      [=](JNIEnv* env, LocalRefs& refs, jclass c, jmethodID m) {
                        // Both arrays get the same length, so a key and its value share an index.
                        jobjectArray k = refs.texts(keys, count);
                        jobjectArray v = refs.texts(values, count);
                        // If either array could not be made the event is not sent at all, and the
                        // call counts as failed.
                        if (!k || !v) return false;
                        env->CallStaticVoidMethod(c, m, refs.text(id), k, v);
                        return true;
                      });
  }
  static int timedEvent(void*, const char* id, const char* label, int begin) {
    return analytics(begin ? "beginEvent" : "endEvent", id, label, false, 0);
  }
  static int eventDuration(void*, const char* id, const char* label, int milliseconds) {
    return analytics("eventDuration", id, label, true, milliseconds);
  }
  static int updateOnlineConfig(void*) {
    // hostVoid does not fit here, as it is tied to the activity's class.
    return callStatic(kAnalyticsClass, "updateOnlineConfig", "()V", [](JNIEnv* env, LocalRefs&, jclass c, jmethodID m) {
      env->CallStaticVoidMethod(c, m);
      return true;
    });
  }
  static int getConfigParam(void*, const char* key, const char** text) {
    // A null key becomes an empty one, because textAnswer would take null to mean a method without
    // parameters and look up the wrong signature.
    return textAnswer(kAnalyticsClass, "getConfigParams", key ? key : "", text);
  }
};

}  // namespace

const fizzlet_host_callbacks* jniHostCallbacks() {
  // Built once, on the first call, and never freed, so the address stays good for repeated starts.
  static const fizzlet_host_callbacks table = hostCallbackTable<JniHostCalls>();
  return &table;
}
