// Work posted from any thread, run on the main thread at the start of the next frame.
#pragma once
#include <functional>
#include <mutex>
#include <cstddef>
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

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
