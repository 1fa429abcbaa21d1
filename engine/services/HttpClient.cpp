// The HTTP client's queue and worker: one transfer at a time through the transport, results posted to
// the main-thread queue.
#include "services/HttpClient.h"

#include <memory>
#include <utility>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/CurlTransport.h"
#include "services/HttpDelivery.h"
#include "services/HttpRequest.h"

namespace engine {

using http::deliver;
using http::failure;

// Queues GET requests from the main thread and runs them one by one on a worker thread. send()
// retains the request, checks its URL, prepares the transport and queues it; workerLoop() takes
// the oldest and perform() hands the outcome to deliver(). The mutex guards the queue, while the
// atomic stopping_ both ends the loop and cancels the transfer under way.
HttpClient* HttpClient::getInstance() {
  static HttpClient instance;
  return &instance;
}

HttpClient::HttpClient() : HttpClient(std::make_unique<CurlTransport>()) {}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport) : transport_(std::move(transport)) {
  // The queue must outlive this client, which posts to it until its worker has joined.
  MainThreadQueue::shared();
}

HttpClient::~HttpClient() {
  shutdown();
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  // Taken before any check, because refused and cancelled requests also go through deliver(),
  // which gives this reference back.
  request->retain();
  if (!isAllowedUrl(request->getUrl())) {
    logWarning("HttpClient: refused a request that is not plain http or https");
    deliver(this, failure(request, "unsupported URL"));
    return;
  }
  if (transport_ && !stopping_) transport_->prepare();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock: a request queued after shutdown() emptied the queue would
    // never be answered.
    if (!stopping_) {
      queue_.push_back(request);
      // The thread starts with the first accepted request, so an unused client has none.
      if (!worker_.joinable()) worker_ = std::thread(&HttpClient::workerLoop, this);
      wake_.notify_one();
      return;
    }
  }
  deliver(this, failure(request, "cancelled"));
}

void HttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
  std::deque<HttpRequest*> left;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the responses are delivered without holding the mutex.
    left.swap(queue_);
  }
  for (HttpRequest* request : left) deliver(this, failure(request, "cancelled"));
}

void HttpClient::workerLoop() {
  for (;;) {
    HttpRequest* request = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = queue_.front();
      queue_.pop_front();
    }
    perform(request);
  }
}

void HttpClient::perform(HttpRequest* request) {
  auto response = std::make_unique<HttpResponse>();
  response->request = request;
  HttpTransferOptions options;
  options.connectTimeout = connectTimeout_.load();
  options.totalTimeout = totalTimeout_.load();
  options.maxBodyBytes = maxBodyBytes_.load();
  // The request can only lower the cap: against 4 MiB, 1 MiB applies but 8 MiB is ignored.
  if (request->getMaxBodyBytes() > 0 && request->getMaxBodyBytes() < options.maxBodyBytes)
    options.maxBodyBytes = request->getMaxBodyBytes();
  options.cancelled = &stopping_;
  if (transport_) {
    transport_->perform(request->getUrl(), options, response.get());
  } else {
    response->error = "HTTP library not available";
  }
  if (!response->succeeded) {
    // Drops a partial body or the page sent with an HTTP error, so a failed response carries no
    // data.
    response->data.clear();
    logWarning("HttpClient: transfer failed: %s", response->error.c_str());
  }
  deliver(this, std::move(response));
}

}  // namespace engine
