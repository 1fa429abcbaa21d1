// The player's --record and --replay, behind a few hooks in its start-up and frame loop; the recording
// itself is the engine's (any host can make one, and replay one made by another).
#pragma once
#include <memory>
#include <string>

#include "PlayerOptions.h"
#include "backends/sdl/SdlInput.h"
#include "core/InputReplayer.h"

namespace fizzlet_desktop {

class SessionControl {
 public:
  // Before anything starts: reads the recording to replay, and takes its set-up (size, language,
  // channel, host) into the options. False with *error for a bad recording.
  bool loadReplay(PlayerOptions* options, std::string* error);
  // With the data folder locked, before the library starts: a replay puts its files there and restores
  // the random state. False with *error.
  bool prepare(const std::string& dataFolder, std::string* error);
  // Once the library has started, before the game launches: --record begins through the C API (which
  // logs why when it refuses). False when it was refused.
  bool startRecording(const PlayerOptions& options);
  // The sink for live input: during a replay only what does not reach the game (quitting, fullscreen,
  // developer keys, redraws); otherwise the engine's.
  engine::SdlInput::Sink liveSink(const engine::SdlInput::Sink& engine);
  // The sink once live input reaches the game again (after a replay, and for the exit's save).
  engine::SdlInput::Sink playerSink() const { return engine_; }
  // Once the game has started, with the view's size in pixels: a recording takes the host's set-up; a
  // replay fits the recorded positions to the view.
  void begin(int width, int height, const PlayerOptions& options);
  // Before each frame. Replaying: puts the frame's recorded input into the stream and sets *dt to its
  // step; false once the recording is over (the caller then hands input back to the player).
  bool frame(float* dt);
  bool replaying() const { return replayer_ && !replayOver_; }
  bool isReplay() const { return replayer_ != nullptr; }
  // When the loop ends: a replay that played all its frames hands on the events recorded after them.
  void endReplay();
  // After the exit's save: a recording gets its end. A replay is judged when its frames run out (the
  // game compared with the recorded end, and said so); non-zero when a whole replay came out otherwise.
  int finish();

 private:
  int judgeReplay() const;

  std::unique_ptr<engine::InputReplayer> replayer_;
  bool recording_ = false;
  engine::SdlInput::Sink engine_;
  bool replayOver_ = false;
  int verdict_ = 0;
};

}  // namespace fizzlet_desktop
