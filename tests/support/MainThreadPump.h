// Waiting in tests for answers that arrive through the main-thread queue (HTTP responses, host calls
// posted from other threads), by running the queue as the frame loop would.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "base/MainThreadQueue.h"

// Runs the main-thread queue until done() holds or ten seconds passed; false on time-out.
inline bool pumpUntil(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::MainThreadQueue::shared().runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs the main-thread queue for a while, for answers that must not come.
inline void pumpFor(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    engine::MainThreadQueue::shared().runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
