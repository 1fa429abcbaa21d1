// Records the input stream of any host: the set-up first (lrand48's state and the writable folder's
// files as the game is about to start, the view's size and the language at the first frame), then each
// frame's step and every event with its frame, kept in memory and, when asked, written to a file as it
// goes (flushed about once a second, so that a crash still leaves the frames before it). Called on the
// drawing thread, as the stream calls its listener.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/InputRecording.h"
#include "core/InputStream.h"

namespace engine {

class InputRecorder : public InputListener {
 public:
  static InputRecorder& shared();
  InputRecorder() = default;
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Before the game starts (its first scene is built from the saves and lrand48): takes the state of
  // both and listens to the input stream. dataFolder empty: FileUtils' writable folder. path empty:
  // memory only. False with *error (nothing logged) when a recording runs already or the path is refused
  // (pathProblem) or cannot be written.
  bool start(const std::string& path, const std::string& dataFolder, std::string* error);
  // Why a recording may not be written at path, or empty: a path that names nothing, one among the
  // saves (dataFolder empty: FileUtils' writable folder), or something that is not a plain file (a
  // folder, a device, a pipe that would block the writer, a symbolic link).
  static std::string pathProblem(const std::string& path, const std::string& dataFolder);
  // What the host knows of its set-up (written with the header at the first frame).
  void setHostSetUp(int channel, bool host, const std::string& version);
  bool isRecording() const { return recording_; }
  // Ends the recording: the game's final state (empty: none), the end line; the file is closed. The
  // whole text stays readable through text() until the next start. False when none ran or its file
  // could not be completed (logged).
  bool stop(const std::string& finalState);
  // The text so far (a running recording has no end line yet).
  const std::string& text() const { return text_; }
  // Writes text() to path, whole or not at all; false with *error (when given; nothing logged) for a
  // refused path (pathProblem) or a failed write.
  bool save(const std::string& path, std::string* error = nullptr) const;
  uint64_t frames() const { return frames_; }

  void inputEvent(const InputEvent& event) override;
  void inputFrame(float dt) override;

 private:
  void begin();
  void flushSteps();
  void write(const std::string& text);

  bool recording_ = false;
  bool begun_ = false;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  InputRecording header_;
  std::string text_;
  uint32_t crc_ = 0;
  uint64_t frames_ = 0;
  float pendingStep_ = 0;
  uint64_t pendingCount_ = 0;
};

}  // namespace engine
