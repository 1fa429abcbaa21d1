// The recorder: the set-up as the game begins, then the stream's events and steps as they happen.
#include "core/InputRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A path as a message shows it: a host's path may be of any length.
std::string shown(const std::string& path) {
  return path.size() <= 160 ? path : path.substr(0, 160) + "...";
}

// Opens path for writing without following a symbolic link or waiting for a pipe's reader; only a plain
// file is kept. Null with *error otherwise.
std::FILE* openPlainFile(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error =
        "cannot write the recording " + shown(path) + ": " + (fd < 0 ? std::strerror(errno) : "it is not a plain file");
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // Emptied only once it is known to be a plain file.
  if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0) {
    *error = "cannot write the recording " + shown(path) + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    *error = "cannot write the recording " + shown(path) + ": " + std::strerror(errno);
    close(fd);
  }
  return file;
}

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

std::string InputRecorder::pathProblem(const std::string& path, const std::string& dataFolder) {
  namespace fs = std::filesystem;
  if (path.empty()) return "no path";
  // Both with their links resolved, so that neither a link nor ".." hides the writable folder.
  std::error_code none;
  const fs::path target = fs::weakly_canonical(fs::absolute(path, none), none);
  const std::string folder = dataFolder.empty() ? FileUtils::shared().getWritablePath() : dataFolder;
  if (!folder.empty()) {
    const fs::path saves = fs::weakly_canonical(fs::absolute(folder, none), none);
    const fs::path inside = target.lexically_relative(saves);
    if (!saves.empty() && !inside.empty() && *inside.begin() != "..")
      return shown(path) + " is in the writable folder, among the saves";
  }
  const fs::file_status status = fs::symlink_status(path, none);
  if (fs::exists(status) && !fs::is_regular_file(status)) return shown(path) + " is not a plain file";
  return "";
}

bool InputRecorder::start(const std::string& path, const std::string& dataFolder, std::string* error) {
  if (recording_) {
    *error = "a recording runs already";
    return false;
  }
  const std::string folder = dataFolder.empty() ? FileUtils::shared().getWritablePath() : dataFolder;
  std::FILE* file = nullptr;
  if (!path.empty()) {
    *error = pathProblem(path, folder);
    if (!error->empty()) return false;
    file = openPlainFile(path, error);
    if (!file) return false;
  }
  header_ = InputRecording();
  readRandomState(header_.random);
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
  writeFailed_ = false;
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

bool InputRecorder::stop(const std::string& finalState) {
  if (!recording_) return false;
  begin();
  flushSteps();
  if (!finalState.empty()) write(InputRecording::finalText(finalState));
  write(InputRecording::endText(frames_, crc_));
  recording_ = false;
  if (InputStream::shared().getListener() == this) InputStream::shared().setListener(nullptr);
  if (!file_) return true;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed || writeFailed_) {
    logError("record: the recording %s could not be completed", shown(path_).c_str());
    return false;
  }
  logInfo("record: %llu frames written to %s", static_cast<unsigned long long>(frames_), shown(path_).c_str());
  return true;
}

bool InputRecorder::save(const std::string& path, std::string* error) const {
  std::string problem = pathProblem(path, "");
  if (problem.empty() && !FileUtils::shared().writeFileAtomically(path, text_.data(), text_.size()))
    problem = "the recording could not be saved to " + shown(path);
  if (error) *error = problem;
  return problem.empty();
}

void InputRecorder::write(const std::string& text) {
  crc_ = InputRecording::crcOf(text, crc_);
  text_ += text;
  // The first failure is told; the text in memory stays whole.
  if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size() && !writeFailed_) {
    writeFailed_ = true;
    logError("record: writing %s failed", shown(path_).c_str());
  }
}

}  // namespace engine
