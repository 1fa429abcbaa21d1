// A transport whose transfers block (libcurl's easy interface): it runs them one at a time on a worker
// thread of its own, started with the first transfer, so the client never waits on the network.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "services/HttpTransport.h"

namespace engine {

class BlockingHttpTransport : public HttpTransport {
 public:
  // Stops the worker; a derived transport calls stop() in its own destructor, before its parts go.
  ~BlockingHttpTransport() override;

  void start(std::shared_ptr<HttpTransfer> transfer) final;
  // The transfer under way (cancelled by then) ends, the queued ones are dropped for the client to
  // fail, and the worker is joined. Later starts are dropped the same way.
  void stop() final;

 protected:
  // On the worker: carries out one transfer and returns when it ended; it should end soon once
  // transfer.cancelled() is true.
  virtual HttpTransferResult perform(const HttpTransfer& transfer) = 0;

 private:
  void workerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<HttpTransfer>> queue_;
  std::thread worker_;
  bool stopping_ = false;
};

}  // namespace engine
