// The library's one host core: the host's world taken once, the surface, frames, input, pause and
// answers, safe from any thread and in any order; every C API entry point is one call of it.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/InputEvent.h"
#include "core/InputTranslator.h"
#include "fizzlet/fizzlet.h"

class GameApp;
class CallbackHostTransport;
class HostAudioEngine;
namespace engine {
class FramePacer;
}

class HostCore {
 public:
  static HostCore& shared();

  int start(const fizzlet_start_info* info);
  void stop();
  bool hasEnded() const;

  int surfaceCreated(int width, int height);
  int surfaceChanged(int width, int height);
  void surfaceLost();

  int frame();
  int frameStep(float seconds);
  int nextFrameDelay();

  void touches(int phase, int count, const int* ids, const float* xs, const float* ys);
  int key(int keyCode);

  void pause();
  void resume();

  // A host answer: queued for the drawing thread's next frame (kept from before start until launch).
  void answer(const char* function, std::function<void()> work);

  int recordStart(const char* path);
  int recordStop();
  size_t recordText(char* buffer, size_t size);
  int recordSave(const char* path);

 private:
  enum class State { Idle, Starting, Started, Stopped };
  // What the host gives at start, compared when it starts again.
  struct World {
    std::string content, writable, language, audio;
    int useProcessLocale = 0;
    fizzlet_log_fn log = nullptr;
    void* logUser = nullptr;
    int logLevel = 0;
    fizzlet_wake_fn wake = nullptr;
    void* wakeUser = nullptr;
    bool hasAudioTable = false, hasHostTable = false;
    fizzlet_audio_callbacks audioTable{};
    fizzlet_host_callbacks hostTable{};
    // The first value that differs from `other`, or null when both are the same.
    const char* differenceFrom(const World& other) const;
  };

  HostCore();
  // One log line for a wrong use; after ten for one function, one more saying that the rest are not logged.
  void refuse(const char* function, const char* why);
  // Refuses (and returns false) unless started and not stopped.
  bool running(const char* function);
  void applyWorld(const World& world);
  // Refuses (and returns false) unless running and outside the library's own callbacks: the recorder's
  // work waits for the engine lock, which a callback during a frame holds.
  bool recorderReachable(const char* function);
  // The main-thread queue's wake handler, and after queued input: the host's wake callback, if any.
  static void wakeHost();
  // Engine work outside a frame: now, under the engine lock; or, when this thread is inside the library
  // already (a log callback during a frame), flagged and done right after that frame.
  void engineWork(void (HostCore::*work)(), std::atomic<bool>* due);
  void enterBackground();
  void enterForeground();
  void finish();
  void runDueWork();
  // Applies a size the host gave since the last frame; launches the game at the first real one.
  void applyPendingSize();
  void launch();
  // One frame through the pacer (real time), or by `step` seconds when it is not negative.
  int runFrame(const char* function, float step);
  void installRenderer(bool recreated);

  std::mutex startMutex_;
  std::atomic<State> state_{State::Idle};
  World world_;

  // Held while the engine runs (a frame, a new surface, a save); never held while waiting on the host.
  std::mutex engineMutex_;
  std::atomic<bool> rendering_{false};
  // Read without the engine lock too: a thread that is not the drawing thread is refused before it can
  // hold up the drawing thread.
  std::atomic<std::thread::id> drawingThread_{};
  std::atomic<bool> hasSurface_{false};
  bool everHadSurface_ = false;  // under the engine lock
  bool backgrounded_ = false;    // under the engine lock: the game was told it went to the background
  std::atomic<bool> launched_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> backgroundDue_{false}, foregroundDue_{false}, finishDue_{false};

  std::mutex sizeMutex_;
  int pendingWidth_ = 0, pendingHeight_ = 0;
  bool sizePending_ = false;

  // Every host's input rules, once; the lock keeps two calling threads from tearing its state.
  template <typename Step>
  bool translate(Step step);
  std::mutex inputMutex_;
  std::vector<engine::InputEvent>* translated_ = nullptr;
  engine::InputTranslator translator_;

  std::mutex refusalMutex_;
  std::map<std::string, int> refusals_;

  GameApp* app_ = nullptr;
  std::unique_ptr<engine::FramePacer> pacer_;
  std::unique_ptr<CallbackHostTransport> transport_;
  std::unique_ptr<HostAudioEngine> audio_;
};
