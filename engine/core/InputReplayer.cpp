// The replayer: recorded events take the way live input takes, so the engine cannot tell them apart.
#include "core/InputReplayer.h"

#include <cstdlib>
#include <filesystem>

#include "core/InputStream.h"
#include "resources/FileUtils.h"

namespace engine {

// The recording is read straight into the new replayer's own recording_, so when reading fails the
// unique_ptr frees the half-filled object and the caller gets null.
std::unique_ptr<InputReplayer> InputReplayer::load(const std::string& path, std::string* error) {
  std::unique_ptr<InputReplayer> replayer(new InputReplayer());
  if (!InputRecording::load(path, &replayer->recording_, error)) return nullptr;
  return replayer;
}

std::unique_ptr<InputReplayer> InputReplayer::parse(const std::string& text, std::string* error) {
  std::unique_ptr<InputReplayer> replayer(new InputReplayer());
  if (!InputRecording::parse(text, &replayer->recording_, error)) return nullptr;
  return replayer;
}

bool InputReplayer::prepareDataFolder(const std::string& folder, std::string* error) const {
  std::error_code listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, listed)) {
    if (entry.path().filename() == "fizzlet.lock") continue;
    *error = "a replay needs an empty data folder, and " + folder + " holds " + entry.path().filename().string() +
             "; give another --data-dir (or none: a temporary one is used)";
    return false;
  }
  // A folder that cannot be opened gives an iterator already at its end, so the loop above runs
  // zero times and only this check tells it from an empty folder.
  if (listed) {
    *error = "cannot read the data folder " + folder;
    return false;
  }
  // Files are written one by one, and a failure leaves the earlier ones behind, so a second try on
  // the same folder is refused by the emptiness check.
  for (const InputRecording::File& file : recording_.files) {
    const std::string path = (std::filesystem::path(folder) / file.name).string();
    if (!FileUtils::shared().writeFileAtomically(path, file.bytes.data(), file.bytes.size())) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

void InputReplayer::fitTo(int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Each axis scales by itself: a 480x800 recording drawn into 960x1600 gives 2 and 2, so a touch
  // at (100, 50) lands at (200, 100).
  scaleX_ = static_cast<float>(width) / static_cast<float>(recording_.width);
  scaleY_ = static_cast<float>(height) / static_cast<float>(recording_.height);
}

void InputReplayer::restoreRandomState() const {
  // seed48 takes a non-const array, and this method is const, hence the copy.
  unsigned short state[3] = {recording_.random[0], recording_.random[1], recording_.random[2]};
  seed48(state);
}

bool InputReplayer::nextFrame(float* dt) {
  // next_ is still the index of the frame about to run, so an event with frame 2 goes out in the
  // third call, before steps[2] is returned.
  const auto& events = recording_.events;
  while (nextEvent_ < events.size() && events[nextEvent_].frame <= next_) deliver(events[nextEvent_++]);
  if (next_ >= recording_.steps.size()) {
    while (nextEvent_ < events.size()) deliver(events[nextEvent_++]);
    return false;
  }
  *dt = recording_.steps[next_++];
  return true;
}

void InputReplayer::deliver(const InputEvent& recorded) const {
  InputEvent e = recorded;
  for (int i = 0; i < e.count; ++i) {
    e.xs[i] *= scaleX_;
    e.ys[i] *= scaleY_;
  }
  if (e.kind == InputEvent::Kind::Resize) {
    // Adding 0.5 before the cast rounds to the nearest pixel: 333 at scale 1.5 is 499.5 and
    // becomes 500, not 499.
    e.width = static_cast<int>(static_cast<float>(e.width) * scaleX_ + 0.5f);
    e.height = static_cast<int>(static_cast<float>(e.height) * scaleY_ + 0.5f);
  }
  // push refuses host kinds, so those are applied here at once, while queued kinds wait for the
  // frame's dispatch.
  if (e.isQueued())
    InputStream::shared().push(e);
  else
    InputStream::shared().applyHostEvent(e);
}

}  // namespace engine
