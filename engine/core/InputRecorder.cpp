// The recorder: the set-up as the game begins, then the stream's events and steps as they happen.
#include "core/InputRecorder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {

// Files above this are not the game's records; they are left out (and logged).
constexpr uintmax_t kMaxSnapshotBytes = 4u << 20;

// lrand48's state, read by setting it and putting it back.
void readRandomState(unsigned short out[3]) {
  unsigned short probe[3] = {0x330e, 0, 0};
  const unsigned short* previous = seed48(probe);
  for (int i = 0; i < 3; ++i) out[i] = previous[i];
  seed48(out);
}

}  // namespace

InputRecorder& InputRecorder::shared() {
  static InputRecorder* recorder = new InputRecorder();  // never destroyed: the stream may still call it
  return *recorder;
}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

bool InputRecorder::start(const std::string& path, const std::string& dataFolder, std::string* error) {
  if (recording_) {
    *error = "a recording runs already";
    logWarning("record: %s", error->c_str());
    return false;
  }
  std::FILE* file = nullptr;
  if (!path.empty()) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
      *error = "cannot write the recording " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  header_ = InputRecording();
  readRandomState(header_.random);
  const std::string folder = dataFolder.empty() ? FileUtils::shared().getWritablePath() : dataFolder;
  std::error_code listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, listed)) {
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || name == "fizzlet.lock") continue;
    if (!InputRecording::isPlainFileName(name) || entry.file_size(ignored) > kMaxSnapshotBytes) {
      logWarning("record: %s is left out of the recording", name.c_str());
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    header_.files.push_back({name, bytes.str()});
  }
  // The game's state in memory is neither the saves nor the random state taken here: a replay of a
  // recording begun mid-game starts elsewhere.
  if (Director::shared().getTotalFrames() > 0)
    logWarning("record: started after the first frame; its replay begins from the saves as they are now");
  path_ = path;
  file_ = file;
  text_.clear();
  crc_ = 0;
  frames_ = 0;
  pendingCount_ = 0;
  begun_ = false;
  recording_ = true;
  InputStream::shared().setListener(this);
  return true;
}

void InputRecorder::setHostSetUp(int channel, bool host, const std::string& version) {
  header_.channel = channel;
  header_.host = host;
  header_.playerVersion = version;
}

void InputRecorder::begin() {
  if (begun_) return;
  begun_ = true;
  if (GLView* view = GLView::shared()) {
    const Size& size = view->getFrameSize();
    if (size.width > 0 && size.height > 0) {
      header_.width = static_cast<int>(size.width + 0.5f);
      header_.height = static_cast<int>(size.height + 0.5f);
    }
  }
  Application* app = Application::shared();
  header_.language = app && app->getCurrentLanguage() == kLanguageChinese ? "zh" : "en";
  write(InputRecording::headerText(header_));
  header_.files.clear();
}

void InputRecorder::inputEvent(const InputEvent& event) {
  if (!recording_) return;
  begin();
  flushSteps();
  InputEvent e = event;
  e.frame = frames_;  // frames of this recording, whatever the director counted before it
  write(InputRecording::eventText(e));
}

void InputRecorder::inputFrame(float dt) {
  if (!recording_) return;
  begin();
  if (pendingCount_ > 0 && dt != pendingStep_) flushSteps();
  pendingStep_ = dt;
  ++pendingCount_;
  ++frames_;
  // About once a second the frames so far reach the disk.
  if (frames_ % 60 == 0) {
    flushSteps();
    if (file_) std::fflush(file_);
  }
}

void InputRecorder::flushSteps() {
  if (pendingCount_ == 0) return;
  write(InputRecording::stepText(pendingStep_, pendingCount_));
  pendingCount_ = 0;
}

void InputRecorder::stop(const std::string& finalState) {
  if (!recording_) {
    logWarning("record: stop without a recording ignored");
    return;
  }
  begin();
  flushSteps();
  if (!finalState.empty()) write(InputRecording::finalText(finalState));
  write(InputRecording::endText(frames_, crc_));
  recording_ = false;
  if (InputStream::shared().getListener() == this) InputStream::shared().setListener(nullptr);
  if (!file_) return;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed)
    logError("record: the recording %s could not be completed", path_.c_str());
  else
    logInfo("record: %llu frames written to %s", static_cast<unsigned long long>(frames_), path_.c_str());
}

bool InputRecorder::save(const std::string& path) const {
  if (!FileUtils::shared().writeFileAtomically(path, text_.data(), text_.size())) {
    logError("record: the recording could not be saved to %s", path.c_str());
    return false;
  }
  return true;
}

void InputRecorder::write(const std::string& text) {
  crc_ = InputRecording::crcOf(text, crc_);
  text_ += text;
  if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    logError("record: writing %s failed", path_.c_str());
}

}  // namespace engine
