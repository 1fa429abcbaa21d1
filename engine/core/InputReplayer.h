// Plays a recording back on any host: restores its set-up, then before each frame puts that frame's
// recorded input into the input stream (and applies its host events) and gives the frame's step, so the
// same board, score, sounds and saves come out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/InputRecording.h"

namespace engine {

class InputReplayer {
 public:
  // Null with *error for a file that cannot be read, is not a recording, or is damaged.
  static std::unique_ptr<InputReplayer> load(const std::string& path, std::string* error);
  static std::unique_ptr<InputReplayer> parse(const std::string& text, std::string* error);

  const InputRecording& recording() const { return recording_; }
  // Writes the recording's files into folder. The folder must hold no files but the lock, so that a
  // replay never overwrites anyone's saves; false with *error otherwise.
  bool prepareDataFolder(const std::string& folder, std::string* error) const;
  // The view the replay draws into, in pixels: recorded positions and sizes are scaled from the
  // recorded view to it.
  void fitTo(int width, int height);
  // lrand48's state as the recorded session began.
  void restoreRandomState() const;
  // Before a frame: the events recorded for it go into the stream (host events are applied), and *dt
  // is its step. False once every frame has been played (the events after the last one go in then).
  bool nextFrame(float* dt);
  bool finished() const { return next_ >= recording_.steps.size() && nextEvent_ >= recording_.events.size(); }
  uint64_t framesPlayed() const { return next_; }

 private:
  InputReplayer() = default;
  void deliver(const InputEvent& event) const;

  InputRecording recording_;
  float scaleX_ = 1, scaleY_ = 1;
  uint64_t next_ = 0;
  size_t nextEvent_ = 0;
};

}  // namespace engine
