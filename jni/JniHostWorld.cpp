// Builds the start info from a JVM host's calls and hands it to the C API.
#include "JniHostWorld.h"

#include "JavaLogSink.h"
#include "JniAudioCallbacks.h"
#include "JniHostCallbacks.h"
#include "RendererWake.h"
#include "fizzlet/fizzlet.h"

JniHostWorld& JniHostWorld::shared() {
  static JniHostWorld* world = new JniHostWorld();
  return *world;
}

template <typename Change>
void JniHostWorld::change(Change apply) {
  Values before, after;
  bool started = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    before = values_;
    apply(values_);
    after = values_;
    started = started_;
  }
  // The library logs the refusal; the values it runs with stay the ones kept here.
  if (started && startWith(after) != FIZZLET_OK) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_ = before;
  }
}

void JniHostWorld::setFolders(const std::string& content, const std::string& writable) {
  change([&](Values& v) {
    v.content = content;
    v.writable = writable;
  });
}

void JniHostWorld::setLanguage(const std::string& locale) {
  change([&](Values& v) { v.language = locale; });
}

void JniHostWorld::setLogSink(JNIEnv* env, jobject sink) {
  JavaLogTarget* previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    previous = values_.log;
  }
  JavaLogTarget* target = makeJavaLogTarget(env, sink, previous);
  change([&](Values& v) { v.log = target; });
}

bool JniHostWorld::setAudioBackend(const std::string& name) {
  change([&](Values& v) { v.audio = name; });
  return name.empty() || name == "none" || name == "host";
}

int JniHostWorld::start() {
  Values values;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    values = values_;
    started_ = true;
  }
  return startWith(values);
}

int JniHostWorld::startWith(const Values& values) {
  fizzlet_start_info info{};
  info.struct_size = sizeof info;
  info.content_folder = values.content.c_str();
  info.writable_folder = values.writable.c_str();
  info.language = values.language.c_str();
  info.log = values.log ? javaLog : nullptr;
  info.log_user = values.log;
  // Always the same wake, whichever renderer it calls now: a start again must not differ from the first.
  info.wake = RendererWake::wake;
  info.wake_user = &RendererWake::shared();
  info.audio = values.audio.c_str();
  info.audio_callbacks = jniAudioCallbacks();
  info.host_callbacks = jniHostCallbacks();
  return fizzlet_start(&info);
}

bool JniHostWorld::isChinese() {
  std::string language;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_ || values_.language.empty()) return fizzlet_is_chinese() != 0;
    language = values_.language;
  }
  return fizzlet_locale_is_chinese(language.c_str()) != 0;
}
