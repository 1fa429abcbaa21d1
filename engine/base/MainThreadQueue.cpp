// The main-thread queue.
#include "MainThreadQueue.h"

namespace engine {

// Collects tasks under a mutex and runs them in batches: runPending swaps the list out and calls
// the tasks unlocked, so a task may post again without deadlock.
MainThreadQueue& MainThreadQueue::shared() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Runs after the lock is released, so the handler may use the queue itself.
  if (void (*wake)() = wake_.load()) wake();
}

size_t MainThreadQueue::runPending() {
  std::vector<std::function<void()>> running;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running.swap(tasks_);
  }
  for (auto& task : running) task();
  return running.size();
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

}  // namespace engine
