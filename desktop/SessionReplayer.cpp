// The replayer: events go through the same sink as live input, so the engine cannot tell them apart.
#include "SessionReplayer.h"

#include <cstdlib>
#include <filesystem>

#include "resources/FileUtils.h"

namespace fizzlet_desktop {

// Plays a parsed recording back through a sink. After load, the data folder, the scale and the
// random state are set up separately, and nextFrame is then called once a frame. It moves two
// cursors, one over the steps and one over the events, and passes each event to deliver, which
// scales it; fitTo therefore has to come before the first nextFrame.
std::unique_ptr<SessionReplayer> SessionReplayer::load(const std::string& path, std::string* error) {
  std::unique_ptr<SessionReplayer> replayer(new SessionReplayer());
  if (!SessionRecording::load(path, &replayer->recording_, error)) return nullptr;
  return replayer;
}

bool SessionReplayer::prepareDataFolder(const std::string& folder, std::string* error) const {
  std::error_code listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, listed)) {
    if (entry.path().filename() == "fizzlet.lock") continue;
    *error = "a replay needs an empty data folder, and " + folder + " holds " + entry.path().filename().string() +
             "; give another --data-dir (or none: a temporary one is used)";
    return false;
  }
  // A folder that cannot be opened gives an end iterator, so the loop above is skipped just as for
  // an empty one; only listed tells them apart.
  if (listed) {
    *error = "cannot read the data folder " + folder;
    return false;
  }
  for (const SessionRecording::File& file : recording_.files) {
    const std::string path = (std::filesystem::path(folder) / file.name).string();
    if (!engine::FileUtils::shared().writeFileAtomically(path, file.bytes.data(), file.bytes.size())) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

// A recording of 480x800 shown at 960x1600 gets a scale of 2 on both axes. Without a usable size
// the earlier scales stay.
void SessionReplayer::fitTo(int width, int height) {
  if (width <= 0 || height <= 0) return;
  scaleX_ = static_cast<float>(width) / static_cast<float>(recording_.width);
  scaleY_ = static_cast<float>(height) / static_cast<float>(recording_.height);
}

void SessionReplayer::restoreRandomState() const {
  // seed48 takes a pointer to non-const, and recording_ is const in this method, hence the copy.
  unsigned short state[3] = {recording_.random[0], recording_.random[1], recording_.random[2]};
  seed48(state);
}

// With 3 steps, calls one to three give steps 0 to 2, each after its own events. The fourth hands
// on events marked frame 3, leaves *dt alone and returns false.
bool SessionReplayer::nextFrame(const engine::SdlInput::Sink& sink, float* dt) {
  const auto& events = recording_.events;
  while (nextEvent_ < events.size() && events[nextEvent_].frame <= next_) deliver(events[nextEvent_++], sink);
  if (next_ >= recording_.steps.size()) {
    while (nextEvent_ < events.size()) deliver(events[nextEvent_++], sink);
    return false;
  }
  *dt = recording_.steps[next_++];
  return true;
}

void SessionReplayer::deliver(const SessionRecording::Event& recorded, const engine::SdlInput::Sink& sink) const {
  using Kind = SessionRecording::Event::Kind;
  // Scaling works on a copy, so the recording keeps its own coordinates. The touch pointers handed
  // to the sink last only for the call.
  SessionRecording::Event e = recorded;
  for (float& x : e.xs) x *= scaleX_;
  for (float& y : e.ys) y *= scaleY_;
  switch (e.kind) {
    case Kind::Touch:
      if (sink.touches)
        sink.touches(static_cast<engine::SdlInput::TouchPhase>(e.phase), static_cast<int>(e.ids.size()), e.ids.data(),
                     e.xs.data(), e.ys.data());
      break;
    case Kind::Back:
      if (sink.backKey) sink.backKey();
      break;
    case Kind::Background:
      if (sink.background) sink.background();
      break;
    case Kind::Foreground:
      if (sink.foreground) sink.foreground();
      break;
    case Kind::Resize:
      // Adding 0.5 before the cast rounds to the nearest pixel: 301 * 1.5 = 451.5 becomes 452.
      if (sink.resized)
        sink.resized(static_cast<int>(static_cast<float>(e.width) * scaleX_ + 0.5f),
                     static_cast<int>(static_cast<float>(e.height) * scaleY_ + 0.5f));
      break;
    case Kind::Navigate:
      if (sink.navigate) sink.navigate(e.key);
      break;
    case Kind::Pointer:
      if (sink.pointer) sink.pointer(e.xs[0], e.ys[0]);
      break;
  }
}

}  // namespace fizzlet_desktop
