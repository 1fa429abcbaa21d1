// Record and replay wired to the player: set-up, the input sink, the frame hook and the final check.
#include "SessionControl.h"

#include <cstdio>

#include "GameSummary.h"
#include "base/Log.h"
#include "core/InputRecorder.h"
#include "fizzlet/fizzlet.h"

namespace fizzlet_desktop {

bool SessionControl::loadReplay(PlayerOptions* options, std::string* error) {
  if (options->replayFile.empty()) return true;
  replayer_ = engine::InputReplayer::load(options->replayFile, error);
  if (!replayer_) return false;
  const engine::InputRecording& r = replayer_->recording();
  if (!r.complete)
    engine::logWarning("replay: %s has no end (the player was stopped); it plays up to its last frame",
                       options->replayFile.c_str());
  options->width = r.width;
  options->height = r.height;
  options->language = r.language;
  options->channel = r.channel;
  options->noHost = !r.host;
  return true;
}

bool SessionControl::prepare(const std::string& dataFolder, std::string* error) {
  if (replayer_) {
    if (!replayer_->prepareDataFolder(dataFolder, error)) return false;
    replayer_->restoreRandomState();
  }
  return true;
}

bool SessionControl::startRecording(const PlayerOptions& options) {
  if (options.recordFile.empty()) return true;
  recording_ = fizzlet_record_start(options.recordFile.c_str()) == FIZZLET_OK;
  return recording_;
}

engine::SdlInput::Sink SessionControl::liveSink(const engine::SdlInput::Sink& engine) {
  engine_ = engine;
  if (!replayer_) return engine;
  engine::SdlInput::Sink live;
  live.quit = engine.quit;
  live.toggleFullscreen = engine.toggleFullscreen;
  live.otherKey = engine.otherKey;
  live.redraw = engine.redraw;
  return live;
}

void SessionControl::endReplay() {
  // A loop that stopped early leaves the recording unfinished here, so the final comparison is
  // skipped as well.
  if (!replayer_ || replayOver_ || replayer_->framesPlayed() < replayer_->recording().steps.size()) return;
  float unused = 0;
  // One more call finds no step left and marks the replay as over; the step value it might set has
  // no frame to run.
  frame(&unused);
}

void SessionControl::begin(int width, int height, const PlayerOptions& options) {
  // A window whose pixels differ from the recorded ones (a high-density screen, a window manager that
  // shrank it) still gets every touch on the same design point.
  if (replayer_) replayer_->fitTo(width, height);
  if (recording_) engine::InputRecorder::shared().setHostSetUp(options.channel, !options.noHost, FIZZ_VERSION);
}

bool SessionControl::frame(float* dt) {
  if (!replayer_) return true;
  if (replayOver_) return true;
  if (replayer_->nextFrame(dt)) return true;
  replayOver_ = true;
  engine::logInfo("replay: the recording is over after %llu frames",
                  static_cast<unsigned long long>(replayer_->framesPlayed()));
  // The verdict now, while the game is as the recorded frames left it: in a window the player plays on.
  verdict_ = judgeReplay();
  return false;
}

int SessionControl::judgeReplay() const {
  const engine::InputRecording& r = replayer_->recording();
  if (r.finalState.empty()) return 0;
  const std::string replayed = summariseGame();
  if (replayed == r.finalState) {
    std::printf("replay: the game ends as recorded: %s\n", replayed.c_str());
    std::fflush(stdout);
    return 0;
  }
  std::printf("replay: the game ends otherwise than recorded\n  recorded: %s\n  replayed: %s\n", r.finalState.c_str(),
              replayed.c_str());
  std::fflush(stdout);
  return 7;
}

int SessionControl::finish() {
  if (recording_) {
    recording_ = false;
    return fizzlet_record_stop() == FIZZLET_OK ? 0 : 1;
  }
  // Only a replay that ran all the recorded frames was judged.
  return replayer_ && replayOver_ ? verdict_ : 0;
}

}  // namespace fizzlet_desktop
