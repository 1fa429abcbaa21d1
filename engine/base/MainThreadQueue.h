// Work posted from any thread, run on the main thread at the start of the next frame.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  static MainThreadQueue& shared();

  // Thread-safe.
  void post(std::function<void()> task);
  // Main thread only: runs what was posted before this call, in order; tasks posted while
  // running wait for the next call. Returns how many ran.
  size_t runPending();
  size_t pendingCount() const;
  // Called after every post, on the posting thread, so that a loop waiting for input wakes up to run
  // the task (null: none); it must be safe to call from any thread.
  void setWakeHandler(void (*wake)()) { wake_ = wake; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  std::atomic<void (*)()> wake_{nullptr};
};

}  // namespace engine
