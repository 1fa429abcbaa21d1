// The worker of a blocking transport: a queue, one thread, one transfer at a time.
#include "services/native/BlockingHttpTransport.h"

#include <utility>

#include "services/HttpTransfer.h"

namespace engine {

BlockingHttpTransport::~BlockingHttpTransport() {
  stop();
}

void BlockingHttpTransport::start(std::shared_ptr<HttpTransfer> transfer) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return;
  queue_.push_back(std::move(transfer));
  // Created under the lock, so two concurrent first calls cannot both start a thread.
  if (!worker_.joinable()) worker_ = std::thread(&BlockingHttpTransport::workerLoop, this);
  wake_.notify_one();
}

void BlockingHttpTransport::stop() {
  // Outlives the locked block, so the dropped references are released only after the mutex is
  // free.
  std::deque<std::shared_ptr<HttpTransfer>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    wake_.notify_all();
  }
  // Joined without the lock, since the worker needs the mutex to see stopping_; a repeated stop()
  // finds nothing joinable.
  if (worker_.joinable()) worker_.join();
}

void BlockingHttpTransport::workerLoop() {
  for (;;) {
    std::shared_ptr<HttpTransfer> transfer;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      transfer = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs unlocked, so start() can queue more during a long transfer.
    transfer->finish(perform(*transfer));
  }
}

}  // namespace engine
