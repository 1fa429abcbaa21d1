// Plays a session recording back: restores its set-up, then hands the game each frame's recorded
// input and step in place of the live ones, so the same board, score, sounds and saves come out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "SessionRecording.h"
#include "backends/sdl/SdlInput.h"

namespace fizzlet_desktop {

class SessionReplayer {
 public:
  // Null with *error for a file that cannot be read, is not a recording, or is damaged.
  static std::unique_ptr<SessionReplayer> load(const std::string& path, std::string* error);

  const SessionRecording& recording() const { return recording_; }
  // Writes the recording's files into folder. The folder must hold no files but the lock, so that a
  // replay never overwrites anyone's saves; false with *error otherwise.
  bool prepareDataFolder(const std::string& folder, std::string* error) const;
  // The view the replay draws into, in pixels: recorded positions and sizes are scaled from the
  // recorded view to it.
  void fitTo(int width, int height);
  // lrand48's state as the recorded session began.
  void restoreRandomState() const;
  // Hands the events recorded before the next frame to sink and gives that frame's step. False once
  // every frame has been played (the events after the last one are handed on then).
  bool nextFrame(const engine::SdlInput::Sink& sink, float* dt);
  bool finished() const { return next_ >= recording_.steps.size() && nextEvent_ >= recording_.events.size(); }
  uint64_t framesPlayed() const { return next_; }

 private:
  void deliver(const SessionRecording::Event& event, const engine::SdlInput::Sink& sink) const;

  SessionRecording recording_;
  float scaleX_ = 1, scaleY_ = 1;
  uint64_t next_ = 0;
  size_t nextEvent_ = 0;
};

}  // namespace fizzlet_desktop
