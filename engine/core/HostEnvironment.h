// The host's world in one place: content folder, writable folder, device language, log sink and sound
// device, given by the host before start-up; whatever it leaves out gets a default that the log names.
#pragma once
#include <string>

#include "base/Log.h"

namespace engine {

class AudioEngine;

class HostEnvironment {
 public:
  static HostEnvironment& shared();

  // Each setter takes effect at once and marks the value as the host's own; an empty text (or a
  // null device or sink) gives the value back to its default.

  // The folder that holds the resource folders ("480800", "Sound", "Fonts", …).
  void setContentFolder(const std::string& folder);
  // The folder for the settings file, the kit's data and its icons; created when missing.
  void setWritableFolder(const std::string& folder);
  // A locale name as a device reports it: "zh", "zh_CN", "zh-Hans-CN", "en_US.UTF-8", …
  void setLanguage(const std::string& locale);
  // Lets LC_ALL / LC_MESSAGES / LANG name the language when the host names none. Only a desktop host
  // asks for this: on a device the process environment says nothing about the user's language.
  void setUseProcessLocale(bool use);
  // Where log lines go instead of stderr (see setLogSink in base/Log.h: it may call back in).
  void setLogSink(LogSink sink);
  // The sound device (ownership stays with the host, which must keep it until the process ends or it
  // installs another); null: the silent recording device.
  void setAudioEngine(AudioEngine* device, const std::string& name);

  // Called once by the host core's start, before the application launches: settles the defaults for
  // whatever the host did not give and logs each choice (folders as paths, never file contents).
  void settle();
  bool isSettled() const { return settled_; }

  const std::string& getContentFolder() const { return contentFolder_; }
  const std::string& getWritableFolder() const { return writableFolder_; }
  const std::string& getAudioName() const { return audioName_; }

  // The default content folder: "Resources" beside the folder of the binary that holds the engine
  // (the library, or a program linked with the engine), else "Resources" in the working folder.
  static std::string defaultContentFolder();

 private:
  std::string contentFolder_;
  std::string writableFolder_;
  std::string locale_;
  std::string audioName_;
  bool settled_ = false;
  bool logSinkGiven_ = false;
};

}  // namespace engine
