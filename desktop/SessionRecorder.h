// Writes a session recording while the player runs: the set-up first, then frame steps and input
// events as they happen, flushed often so that a crash still leaves the frames before it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "SessionRecording.h"
#include "backends/sdl/SdlInput.h"

namespace fizzlet_desktop {

class SessionRecorder {
 public:
  // Before the game starts: opens path and takes the data folder's files and the random state.
  // Null with *error when the file cannot be written.
  static std::unique_ptr<SessionRecorder> create(const std::string& path, const std::string& dataFolder,
                                                 std::string* error);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Once the game has started (its language is known): writes the set-up.
  void begin(int width, int height, const std::string& language, int channel, bool host, const std::string& version);
  // A sink that records what reaches the game, then hands it on to live.
  engine::SdlInput::Sink wrap(engine::SdlInput::Sink live);
  // The next frame runs with this step.
  void step(float dt);
  // The game at the end, the end line; the file is closed. Called once, after the exit's save.
  void finish(const std::string& finalState);
  const std::string& path() const { return path_; }

 private:
  SessionRecorder() = default;
  void record(SessionRecording::Event event);
  void flushSteps();
  void write(const std::string& text);

  std::string path_;
  std::FILE* file_ = nullptr;
  SessionRecording header_;
  uint32_t crc_ = 0;
  uint64_t frames_ = 0;
  float pendingStep_ = 0;
  uint64_t pendingCount_ = 0;
  bool begun_ = false;
};

}  // namespace fizzlet_desktop
