// The recorder: the data folder's plain files and lrand48's state as they were before the game began.
#include "SessionRecorder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Log.h"

namespace fizzlet_desktop {

namespace {

// Files above this are not the game's records; they are left out (and logged).
constexpr uintmax_t kMaxSnapshotBytes = 4u << 20;

// lrand48's state, read by setting it and putting it back.
void readRandomState(unsigned short out[3]) {
  unsigned short probe[3] = {0x330e, 0, 0};
  const unsigned short* previous = seed48(probe);
  // seed48 returns a pointer to its own internal buffer, which the next call overwrites, so the
  // three words are copied out before the state is put back.
  for (int i = 0; i < 3; ++i) out[i] = previous[i];
  seed48(out);
}

}  // namespace

// Opens the output and takes the starting state, but writes nothing yet: the set-up text also
// needs the size and language, which arrive with begin. Until then steps and events are dropped.
// On failure the half-built recorder is destroyed with a null file, which the destructor accepts.
std::unique_ptr<SessionRecorder> SessionRecorder::create(const std::string& path, const std::string& dataFolder,
                                                         std::string* error) {
  std::unique_ptr<SessionRecorder> recorder(new SessionRecorder());
  recorder->path_ = path;
  recorder->file_ = std::fopen(path.c_str(), "wb");
  if (!recorder->file_) {
    *error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  readRandomState(recorder->header_.random);
  std::error_code listed;
  // With the error code passed in, a folder that cannot be opened yields an empty listing instead
  // of an exception, and the recording then holds no files.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, listed)) {
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || name == "fizzlet.lock") continue;
    // A size that cannot be read comes back as the largest possible value, so such a file is left
    // out too.
    if (!SessionRecording::isPlainFileName(name) || entry.file_size(ignored) > kMaxSnapshotBytes) {
      engine::logWarning("record: %s is left out of the recording", name.c_str());
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    recorder->header_.files.push_back({name, bytes.str()});
  }
  return recorder;
}

SessionRecorder::~SessionRecorder() {
  if (file_) std::fclose(file_);
}

void SessionRecorder::begin(int width, int height, const std::string& language, int channel, bool host,
                            const std::string& version) {
  // A second call would put another header in the middle of the stream, so it is ignored.
  if (begun_) return;
  begun_ = true;
  header_.width = width;
  header_.height = height;
  header_.language = language;
  header_.channel = channel;
  header_.host = host;
  header_.playerVersion = version;
  write(SessionRecording::headerText(header_));
  // The file contents are in the recording now, so their copies in memory can go.
  header_.files.clear();
}

engine::SdlInput::Sink SessionRecorder::wrap(engine::SdlInput::Sink live) {
  using Event = SessionRecording::Event;
  using Kind = Event::Kind;
  // Starting from a copy lets callbacks not replaced below, such as quitting and fullscreen, pass
  // through unrecorded. The replaced ones hold a plain pointer to this recorder, which must
  // outlive them.
  engine::SdlInput::Sink sink = live;
  auto simple = [this](Kind kind, std::function<void()> next) {
    return [this, kind, next] {
      Event e;
      e.kind = kind;
      record(e);
      if (next) next();
    };
  };
  sink.backKey = simple(Kind::Back, live.backKey);
  sink.background = simple(Kind::Background, live.background);
  sink.foreground = simple(Kind::Foreground, live.foreground);
  sink.touches = [this, next = live.touches](engine::SdlInput::TouchPhase phase, int count, const int* ids,
                                             const float* xs, const float* ys) {
    Event e;
    e.kind = Kind::Touch;
    e.phase = static_cast<int>(phase);
    // The arrays are copied into the event, and the live callback still receives the original
    // pointers.
    e.ids.assign(ids, ids + count);
    e.xs.assign(xs, xs + count);
    e.ys.assign(ys, ys + count);
    record(e);
    if (next) next(phase, count, ids, xs, ys);
  };
  sink.resized = [this, next = live.resized](int w, int h) {
    Event e;
    e.kind = Kind::Resize;
    e.width = w;
    e.height = h;
    record(e);
    if (next) next(w, h);
  };
  sink.navigate = [this, next = live.navigate](engine::NavigationKey key) {
    Event e;
    e.kind = Kind::Navigate;
    e.key = key;
    record(e);
    if (next) next(key);
  };
  sink.pointer = [this, next = live.pointer](float x, float y) {
    Event e;
    e.kind = Kind::Pointer;
    e.xs = {x};
    e.ys = {y};
    record(e);
    if (next) next(x, y);
  };
  return sink;
}

void SessionRecorder::record(SessionRecording::Event event) {
  if (!begun_ || !file_) return;
  // Waiting steps go out first, so the event's line follows the frames that ran before it. Its
  // frame number is the count of steps so far: 0 before the first step.
  flushSteps();
  event.frame = frames_;
  write(SessionRecording::eventText(event));
}

void SessionRecorder::step(float dt) {
  if (!begun_ || !file_) return;
  // Equal steps in a row are stored as one value and a count. Steps of 0.25, 0.25 and 0.5 write
  // 0.25 with count 2 when the third arrives, and 0.5 stays pending.
  if (pendingCount_ > 0 && dt != pendingStep_) flushSteps();
  pendingStep_ = dt;
  ++pendingCount_;
  ++frames_;
  // About once a second the frames so far reach the disk.
  if (frames_ % 60 == 0) {
    flushSteps();
    std::fflush(file_);
  }
}

void SessionRecorder::flushSteps() {
  if (pendingCount_ == 0) return;
  write(SessionRecording::stepText(pendingStep_, pendingCount_));
  // Clearing the count makes a repeated flush harmless, and the next step starts a new run.
  pendingCount_ = 0;
}

void SessionRecorder::finish(const std::string& finalState) {
  if (!file_) return;
  if (begun_) {
    flushSteps();
    if (!finalState.empty()) write(SessionRecording::finalText(finalState));
    // The checksum is passed before this write updates it, so the end line carries the value for
    // everything ahead of it.
    write(SessionRecording::endText(frames_, crc_));
  }
  // Closing also writes out what is still buffered, so a full disk may show only here.
  const bool closed = std::fclose(file_) == 0;
  // A null file stops the destructor from closing it twice and turns later steps, events and
  // finishes into no-ops.
  file_ = nullptr;
  if (!closed)
    engine::logError("record: the recording %s could not be completed", path_.c_str());
  else
    engine::logInfo("record: %llu frames written to %s", static_cast<unsigned long long>(frames_), path_.c_str());
}

void SessionRecorder::write(const std::string& text) {
  // The checksum continues from its previous value, so it depends on all the text in the order
  // written; output that bypassed this method would not be covered.
  crc_ = SessionRecording::crcOf(text, crc_);
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    engine::logError("record: writing %s failed", path_.c_str());
}

}  // namespace fizzlet_desktop
