// The host core's rules: the world taken once, one drawing thread, queued input and answers, pause that
// saves, and one log line for every wrong use.
#include "HostCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "CallbackHostTransport.h"
#include "GameApp.h"
#include "GameSummary.h"
#include "HostAudioEngine.h"
#include "LogLevels.h"
#include "NotificationNames.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "core/FramePacer.h"
#include "core/GLView.h"
#include "core/HostEnvironment.h"
#include "core/InputRecorder.h"
#include "core/InputStream.h"
#include "render/Renderer.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/TextureCache.h"
#include "services/AudioEngine.h"
#include "services/NotificationCenter.h"

using namespace engine;

namespace {

constexpr int kLoggedRefusals = 10;

// Set while this thread holds the engine lock: a callback of the library calling back in on the same
// thread must neither wait for the lock it holds itself nor run engine work in the middle of a frame.
thread_local bool tInLibrary = false;

class EngineLock {
 public:
  explicit EngineLock(std::mutex& mutex) : lock_(mutex) { tInLibrary = true; }
  ~EngineLock() { tInLibrary = false; }
  EngineLock(const EngineLock&) = delete;
  EngineLock& operator=(const EngineLock&) = delete;

 private:
  std::lock_guard<std::mutex> lock_;
};

std::string text(const char* s) {
  return s ? s : "";
}

// Android's key codes (android.view.KeyEvent), the C API's, as the DOM names the translator's table uses.
const char* androidKeyName(int keyCode) {
  switch (keyCode) {
    case FIZZLET_KEY_BACK:
      return "BrowserBack";
    case 19:  // KEYCODE_DPAD_UP
      return "ArrowUp";
    case 20:
      return "ArrowDown";
    case 21:
      return "ArrowLeft";
    case 22:
      return "ArrowRight";
    case 23:  // KEYCODE_DPAD_CENTER
    case 66:  // KEYCODE_ENTER
      return "Enter";
    case 61:
      return "Tab";
    case 62:
      return "Space";
    case 67:  // KEYCODE_DEL, the backspace key
      return "Backspace";
    case 111:
      return "Escape";
    default:
      return nullptr;
  }
}

}  // namespace

const char* HostCore::World::differenceFrom(const World& other) const {
  if (content != other.content) return "the content folder";
  if (writable != other.writable) return "the writable folder";
  if (language != other.language || useProcessLocale != other.useProcessLocale) return "the language";
  if (log != other.log || logUser != other.logUser || logLevel != other.logLevel) return "the log callback";
  if (wake != other.wake || wakeUser != other.wakeUser) return "the wake callback";
  if (audio != other.audio || hasAudioTable != other.hasAudioTable ||
      std::memcmp(&audioTable, &other.audioTable, sizeof audioTable) != 0)
    return "the audio back end";
  if (hasHostTable != other.hasHostTable || std::memcmp(&hostTable, &other.hostTable, sizeof hostTable) != 0)
    return "the host callbacks";
  return nullptr;
}

HostCore& HostCore::shared() {
  // Never destroyed: a host thread may still call in while the process exits.
  static HostCore* core = new HostCore();
  return *core;
}

HostCore::HostCore()
    : translator_([this](const InputEvent& event) {
        if (translated_) translated_->push_back(event);
      }),
      pacer_(std::make_unique<FramePacer>()) {}

void HostCore::refuse(const char* function, const char* why) {
  int count = 0;
  {
    std::lock_guard<std::mutex> lock(refusalMutex_);
    count = ++refusals_[function];
  }
  // Logged with no lock held: the host's log callback may call in again.
  if (count <= kLoggedRefusals) {
    logWarning("host: %s refused: %s", function, why);
  } else if (count == kLoggedRefusals + 1) {
    logWarning("host: %s refused again; further refusals of it are not logged", function);
  }
}

bool HostCore::running(const char* function) {
  const State state = state_.load();
  if (state == State::Started) return true;
  refuse(function, state == State::Stopped ? "called after fizzlet_stop" : "called before fizzlet_start");
  return false;
}

int HostCore::start(const fizzlet_start_info* info) {
  if (!info) {
    refuse("fizzlet_start", "no start info");
    return FIZZLET_REFUSED;
  }
  if (info->struct_size < sizeof(fizzlet_start_info)) {
    refuse("fizzlet_start", "struct_size is smaller than this library's fizzlet_start_info");
    return FIZZLET_REFUSED;
  }
  World world;
  world.content = text(info->content_folder);
  world.writable = text(info->writable_folder);
  world.language = text(info->language);
  world.useProcessLocale = info->use_process_locale ? 1 : 0;
  world.log = info->log;
  world.logUser = info->log ? info->log_user : nullptr;
  world.logLevel = info->log_level;
  world.wake = info->wake;
  world.wakeUser = info->wake ? info->wake_user : nullptr;
  world.audio = text(info->audio);
  if (world.audio == "host" && info->audio_callbacks) {
    world.hasAudioTable = true;
    world.audioTable = *info->audio_callbacks;
  }
  if (info->host_callbacks) {
    world.hasHostTable = true;
    world.hostTable = *info->host_callbacks;
  }

  const char* difference = nullptr;
  State before;
  {
    std::lock_guard<std::mutex> lock(startMutex_);
    before = state_.load();
    if (before == State::Idle) {
      world_ = world;
      state_ = State::Starting;
    } else {
      difference = world.differenceFrom(world_);
    }
  }
  if (before == State::Stopped) {
    refuse("fizzlet_start", "called after fizzlet_stop");
    return FIZZLET_REFUSED;
  }
  if (before != State::Idle) {
    if (difference) {
      const std::string why = std::string("the host's world is taken once, and ") + difference +
                              " differs from the first start; the first values stay";
      refuse("fizzlet_start", why.c_str());
      return FIZZLET_REFUSED;
    }
    logInfo("host: started again with the same values; the game continues");
    return FIZZLET_OK;
  }
  applyWorld(world);
  state_ = State::Started;
  return FIZZLET_OK;
}

void HostCore::applyWorld(const World& world) {
  setLogLevel(world.logLevel == 0 ? LogLevel::Info : engineLogLevel(world.logLevel));
  HostEnvironment& host = HostEnvironment::shared();
  if (world.log) {
    const fizzlet_log_fn log = world.log;
    void* user = world.logUser;
    host.setLogSink(
        [log, user](LogLevel level, const std::string& line) { log(user, hostLogLevel(level), line.c_str()); });
  }
  host.setContentFolder(world.content);
  host.setWritableFolder(world.writable);
  host.setUseProcessLocale(world.useProcessLocale != 0);
  host.setLanguage(world.language);
  if (world.hasAudioTable) {
    audio_ = std::make_unique<HostAudioEngine>(world.audioTable);
    host.setAudioEngine(audio_.get(), "the host's (through its audio callbacks)");
  } else {
    if (world.audio == "host") {
      logWarning("host: audio \"host\" without audio callbacks; sounds are silent");
    } else if (!world.audio.empty() && world.audio != "none") {
      logWarning("host: no audio back end \"%.32s\" (only \"none\" and \"host\"); sounds are silent",
                 world.audio.c_str());
    }
    host.setAudioEngine(nullptr, "");
  }
  if (world.hasHostTable) {
    transport_ = std::make_unique<CallbackHostTransport>(world.hostTable);
    HostTransport::setShared(transport_.get());
  }
  host.settle();
  // Set once, before any other thread can see the handler: the world stays as it is from here on.
  if (world.wake) MainThreadQueue::shared().setWakeHandler(&HostCore::wakeHost);
}

void HostCore::wakeHost() {
  const World& world = shared().world_;
  if (world.wake) world.wake(world.wakeUser);
}

void HostCore::stop() {
  if (!running("fizzlet_stop")) return;
  state_ = State::Stopped;
  engineWork(&HostCore::finish, &finishDue_);
}

void HostCore::finish() {
  if (launched_ && !backgrounded_)
    InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Background));
  backgrounded_ = true;
  AudioEngine::shared().stopAllEffects();
  AudioEngine::shared().stopBackgroundMusic();
}

bool HostCore::hasEnded() const {
  return launched_ && Director::shared().isEnded();
}

void HostCore::installRenderer(bool recreated) {
  Renderer* renderer = Director::shared().getRenderer();
  if (recreated) {
    // A new surface on the context we drew on (an activity's onSurfaceChanged after a rotation): the
    // objects are all there, and forgetting them would leak every texture.
    if (renderer && renderer->ownsCurrentContext()) return;
    // Every GPU object of the old context is gone.
    if (renderer) renderer->contextLost();
    TextureCache::shared().invalidateRendererHandles();
    if (renderer && std::string(renderer->name()) == "gles2") return;
  }
  if (std::unique_ptr<Renderer> gles = Gles2Renderer::createForCurrentContext()) {
    Director::shared().setRenderer(std::move(gles));
    return;
  }
  logInfo("host: no usable GL context, drawing nothing");
}

int HostCore::surfaceCreated(int width, int height) {
  if (!running("fizzlet_surface_created")) return FIZZLET_REFUSED;
  if (tInLibrary) {
    refuse("fizzlet_surface_created", "called from inside the library (a callback); the surface is unchanged");
    return FIZZLET_REFUSED;
  }
  const bool real = width > 0 && height > 0;
  {
    EngineLock lock(engineMutex_);
    drawingThread_ = std::this_thread::get_id();
    const bool recreated = everHadSurface_;
    everHadSurface_ = true;
    hasSurface_ = true;
    installRenderer(recreated);
    if (real) {
      {
        std::lock_guard<std::mutex> sizeLock(sizeMutex_);
        pendingWidth_ = width;
        pendingHeight_ = height;
        sizePending_ = true;
      }
      applyPendingSize();
    }
    if (recreated && launched_) {
      NotificationCenter::shared().postNotification(kNotificationComeToForeground);
      Director::shared().setNeedsRedraw();
    }
    runDueWork();
    AutoreleasePool::current().drain();
  }
  if (!real) {
    refuse("fizzlet_surface_created",
           "the size is not positive; the game waits for fizzlet_surface_changed with a real size");
    return FIZZLET_REFUSED;
  }
  return FIZZLET_OK;
}

int HostCore::surfaceChanged(int width, int height) {
  if (!running("fizzlet_surface_changed")) return FIZZLET_REFUSED;
  if (!(width > 0 && height > 0)) {
    refuse("fizzlet_surface_changed", "the size is not positive; the view keeps its size");
    return FIZZLET_REFUSED;
  }
  {
    std::lock_guard<std::mutex> lock(sizeMutex_);
    pendingWidth_ = width;
    pendingHeight_ = height;
    sizePending_ = true;
  }
  // Applied before the next frame's drawing also where a host steps the engine itself (the desktop player);
  // the first real size launches the game in fizzlet_frame, outside any frame.
  MainThreadQueue::shared().post([this] {
    if (launched_) applyPendingSize();
  });
  return FIZZLET_OK;
}

void HostCore::surfaceLost() {
  if (!running("fizzlet_surface_lost")) return;
  if (!hasSurface_.exchange(false)) refuse("fizzlet_surface_lost", "there is no surface");
}

void HostCore::applyPendingSize() {
  int width = 0, height = 0;
  {
    std::lock_guard<std::mutex> lock(sizeMutex_);
    if (!sizePending_) return;
    sizePending_ = false;
    width = pendingWidth_;
    height = pendingHeight_;
  }
  // The view keeps the profile's design size and fits it again, letterboxed. A change of a running game's
  // size is a host event a recording keeps; the first size is in the recording's header.
  if (launched_) {
    InputStream::shared().applyHostEvent(InputEvent::resize(width, height));
  } else if (GLView* view = GLView::shared()) {
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  }
  Director::shared().setNeedsRedraw();
  if (!launched_) launch();
}

void HostCore::launch() {
  launched_ = true;
  app_ = new GameApp();
  app_->run();
  pacer_->restart();
}

void HostCore::runDueWork() {
  if (backgroundDue_.exchange(false)) enterBackground();
  if (foregroundDue_.exchange(false)) enterForeground();
  if (finishDue_.exchange(false)) finish();
}

int HostCore::frame() {
  return runFrame("fizzlet_frame", -1);
}

int HostCore::frameStep(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    refuse("fizzlet_frame_step", "the step is negative or not finite");
    return FIZZLET_REFUSED;
  }
  return runFrame("fizzlet_frame_step", std::min(seconds, 1.0f));
}

int HostCore::runFrame(const char* function, float step) {
  if (!running(function)) return FIZZLET_REFUSED;
  if (tInLibrary) {
    refuse(function, "called from inside the library (a callback during a frame)");
    return FIZZLET_REFUSED;
  }
  if (std::this_thread::get_id() != drawingThread_.load() && hasSurface_) {
    refuse(function, "not the drawing thread (the one that called fizzlet_surface_created)");
    return FIZZLET_REFUSED;
  }
  if (rendering_.exchange(true)) {
    refuse(function, "another thread is rendering now; only the drawing thread draws");
    return FIZZLET_REFUSED;
  }
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = false; }
  } done{rendering_};
  EngineLock lock(engineMutex_);
  if (!hasSurface_) {
    refuse(function, "there is no surface (fizzlet_surface_created first)");
    return 0;
  }
  if (std::this_thread::get_id() != drawingThread_.load()) {
    refuse(function, "not the drawing thread (the one that called fizzlet_surface_created)");
    return FIZZLET_REFUSED;
  }
  runDueWork();
  // In the background the time away is not handed to the next frame either.
  if (paused_ || backgrounded_) {
    pacer_->restart();
    return 0;
  }
  applyPendingSize();
  if (!launched_ || Director::shared().isEnded()) return 0;
  // A replay keeps every recorded frame, also those the game itself stopped its animation for.
  if (step < 0 && !Director::shared().isAnimating()) {
    pacer_->restart();
    return 0;
  }
  bool drawn = false;
  if (step >= 0) {
    Director::shared().mainLoop(step);
    drawn = Director::shared().wasFrameDrawn();
    pacer_->restart();
  } else {
    drawn = pacer_->runFrame();
  }
  // A pause or stop asked for by a callback during this frame.
  runDueWork();
  return drawn ? 1 : 0;
}

int HostCore::nextFrameDelay() {
  if (!running("fizzlet_next_frame_delay")) return -1;
  if (paused_ || !hasSurface_) return -1;
  {
    std::lock_guard<std::mutex> lock(sizeMutex_);
    if (sizePending_) return 0;
  }
  if (!launched_) return -1;
  // A game that stopped its own animation runs no frame (fizzlet_frame answers 0): none is asked for.
  auto ask = [this] {
    const Director& director = Director::shared();
    return backgrounded_ || director.isEnded() || !director.isAnimating() ? -1.0 : director.getNextFrameDelay();
  };
  double seconds = -1;
  if (tInLibrary) {
    seconds = ask();
  } else {
    EngineLock lock(engineMutex_);
    seconds = ask();
  }
  if (!(seconds >= 0)) return -1;
  return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 3600000.0));
}

void HostCore::touches(int phase, int count, const int* ids, const float* xs, const float* ys) {
  if (!running("fizzlet_touches")) return;
  if (phase < FIZZLET_TOUCH_BEGIN || phase > FIZZLET_TOUCH_CANCEL) return refuse("fizzlet_touches", "unknown phase");
  if (count <= 0 || !ids || !xs || !ys) return refuse("fizzlet_touches", "no touches (null arrays or count <= 0)");
  if (paused_) return refuse("fizzlet_touches", "input while paused is dropped");
  if (!launched_) return refuse("fizzlet_touches", "input before the game has launched is dropped");
  const int n = std::min(count, InputEvent::kMaxTouches);
  translate([&](InputTranslator& t) {
    // The host's own finger numbers pass through the translator, which gives them every host's ids.
    for (int i = 0; i < n; ++i) {
      if (phase == FIZZLET_TOUCH_BEGIN) t.fingerDown(ids[i], xs[i], ys[i]);
      if (phase == FIZZLET_TOUCH_MOVE) t.fingerMove(ids[i], xs[i], ys[i]);
      if (phase == FIZZLET_TOUCH_END) t.fingerUp(ids[i], xs[i], ys[i]);
      if (phase == FIZZLET_TOUCH_CANCEL) t.fingerCancel(ids[i], xs[i], ys[i]);
    }
    return true;
  });
}

int HostCore::key(int keyCode) {
  if (!running("fizzlet_key")) return 0;
  const char* name = androidKeyName(keyCode);
  if (!name) return 0;
  if (paused_) {
    refuse("fizzlet_key", "input while paused is dropped");
    return 0;
  }
  if (!launched_) {
    refuse("fizzlet_key", "input before the game has launched is dropped");
    return 0;
  }
  return translate([&](InputTranslator& t) { return t.keyDown(name, false, false); }) ? 1 : 0;
}

template <typename Step>
bool HostCore::translate(Step step) {
  std::vector<InputEvent> events;
  bool taken = false;
  {
    std::lock_guard<std::mutex> lock(inputMutex_);
    translated_ = &events;
    taken = step(translator_);
    translated_ = nullptr;
  }
  // Handed on with no lock held: a refusal's log line may reach a callback that calls back in.
  for (const InputEvent& event : events) InputStream::shared().push(event);
  if (!events.empty()) wakeHost();
  return taken;
}

void HostCore::pause() {
  if (!running("fizzlet_pause")) return;
  if (paused_.exchange(true)) return refuse("fizzlet_pause", "already paused");
  // Input made before the pause and not yet handed on is dropped too.
  InputStream::shared().dropPending();
  engineWork(&HostCore::enterBackground, &backgroundDue_);
}

void HostCore::resume() {
  if (!running("fizzlet_resume")) return;
  if (!paused_.exchange(false)) return refuse("fizzlet_resume", "not paused");
  engineWork(&HostCore::enterForeground, &foregroundDue_);
  // Frames are due again: a host asleep on -1 since the pause is told, as after queued work.
  wakeHost();
}

void HostCore::engineWork(void (HostCore::*work)(), std::atomic<bool>* due) {
  if (tInLibrary) {
    *due = true;
    return;
  }
  EngineLock lock(engineMutex_);
  (this->*work)();
  // Outside a frame nothing else drains what the work autoreleased (a host that stops frames while paused).
  AutoreleasePool::current().drain();
}

// The pause and resume that run last win: each looks at the flag as it is when it runs.
void HostCore::enterBackground() {
  if (!paused_ || backgrounded_) return;
  backgrounded_ = true;
  // Through the input stream's host events, so that a recording keeps them.
  if (launched_) InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Background));
}

void HostCore::enterForeground() {
  if (paused_ || !backgrounded_ || state_ != State::Started) return;
  backgrounded_ = false;
  if (launched_) {
    InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Foreground));
    Director::shared().setNeedsRedraw();
  }
  pacer_->restart();
}

void HostCore::answer(const char* function, std::function<void()> work) {
  if (state_ == State::Stopped) return refuse(function, "called after fizzlet_stop");
  MainThreadQueue::shared().post(std::move(work));
}

bool HostCore::recorderReachable(const char* function) {
  if (!running(function)) return false;
  if (tInLibrary) {
    refuse(function, "called from inside the library (a callback during a frame)");
    return false;
  }
  return true;
}

int HostCore::recordStart(const char* path) {
  if (!recorderReachable("fizzlet_record_start")) return FIZZLET_REFUSED;
  std::string error;
  bool started = false;
  {
    EngineLock lock(engineMutex_);
    started = InputRecorder::shared().start(text(path), "", &error);
  }
  if (!started) {
    refuse("fizzlet_record_start", error.c_str());
    return FIZZLET_REFUSED;
  }
  return FIZZLET_OK;
}

int HostCore::recordStop() {
  if (!recorderReachable("fizzlet_record_stop")) return FIZZLET_REFUSED;
  bool ran = false, stopped = false;
  {
    EngineLock lock(engineMutex_);
    InputRecorder& recorder = InputRecorder::shared();
    ran = recorder.isRecording();
    // The game's state exists once it has launched.
    if (ran) stopped = recorder.stop(launched_ ? summariseGame() : std::string());
  }
  if (!ran) refuse("fizzlet_record_stop", "no recording runs");
  return stopped ? FIZZLET_OK : FIZZLET_REFUSED;
}

size_t HostCore::recordText(char* buffer, size_t size) {
  if (!recorderReachable("fizzlet_record_text")) return 0;
  size_t length = 0;
  {
    EngineLock lock(engineMutex_);
    const std::string& recorded = InputRecorder::shared().text();
    length = recorded.size();
    if (buffer && size > length) std::memcpy(buffer, recorded.c_str(), length + 1);
  }
  if (length == 0) refuse("fizzlet_record_text", "nothing was recorded");
  return length;
}

int HostCore::recordSave(const char* path) {
  if (!recorderReachable("fizzlet_record_save")) return FIZZLET_REFUSED;
  std::string error;
  {
    EngineLock lock(engineMutex_);
    const InputRecorder& recorder = InputRecorder::shared();
    if (recorder.text().empty())
      error = "nothing was recorded";
    else
      recorder.save(text(path), &error);
  }
  if (!error.empty()) {
    refuse("fizzlet_record_save", error.c_str());
    return FIZZLET_REFUSED;
  }
  return FIZZLET_OK;
}
