// What a JVM host gives of its world one call at a time (folders, language, log sink, audio), gathered
// into one fizzlet_start at the first surface; a call after that is a start again, refused when it differs.
#pragma once
#include <jni.h>

#include <mutex>
#include <string>

struct JavaLogTarget;

class JniHostWorld {
 public:
  static JniHostWorld& shared();

  void setFolders(const std::string& content, const std::string& writable);
  void setLanguage(const std::string& locale);
  void setLogSink(JNIEnv* env, jobject sink);
  // "none" or "host" (the EngineAudio class); false for any other name (silent, logged at start).
  bool setAudioBackend(const std::string& name);
  // Starts the library with what was gathered (again, when it has started: the same values continue).
  int start();
  // The language the host named, for a question asked before start.
  bool isChinese();

 private:
  struct Values {
    std::string content, writable, language, audio;
    JavaLogTarget* log = nullptr;
  };
  // Applies a change; after the first start it is a start again, and a refused one is taken back.
  template <typename Change>
  void change(Change apply);
  int startWith(const Values& values);

  std::mutex mutex_;
  Values values_;
  bool started_ = false;
};
