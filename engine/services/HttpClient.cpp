// The HTTP client's rules, the same over every transport: which URLs go out, the limits each transfer
// gets, and what shutdown does to the transfers under way.
#include "services/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/HttpRequest.h"
#include "services/HttpTransfer.h"
#include "services/HttpTransport.h"

namespace engine {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

// Queues GET requests from the main thread and runs them one by one on a worker thread. send()
// retains the request, checks its URL, prepares the transport and queues it; workerLoop() takes
// the oldest and perform() hands the outcome to deliver(). The mutex guards the queue, while the
// atomic stopping_ both ends the loop and cancels the transfer under way.
HttpClient* HttpClient::getInstance() {
  static HttpClient instance;
  return &instance;
}

HttpClient::HttpClient() : HttpClient(HttpTransport::createForPlatform()) {}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport) : transport_(std::move(transport)) {
  // The queue must outlive this client, whose transfers post to it until shutdown has ended.
  MainThreadQueue::shared();
}

HttpClient::~HttpClient() {
  shutdown();
}

bool HttpClient::isAllowedUrl(const std::string& url) {
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.size() <= 8192;
}

HttpTransferOptions HttpClient::optionsFor(const HttpRequest* request) const {
  HttpTransferOptions options;
  options.connectTimeout = connectTimeout_.load();
  options.totalTimeout = totalTimeout_.load();
  options.maxBodyBytes = maxBodyBytes_.load();
  if (request->getMaxBodyBytes() > 0 && request->getMaxBodyBytes() < options.maxBodyBytes)
    options.maxBodyBytes = request->getMaxBodyBytes();
  return options;
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  request->retain();
  auto transfer = std::make_shared<HttpTransfer>(this, request, optionsFor(request));
  if (!isAllowedUrl(transfer->url())) {
    logWarning("HttpClient: refused a request that is not plain http or https");
    transfer->fail("unsupported URL");
    return;
  }
  if (!transport_) {
    transfer->finish({0, "HTTP library not available", {}});
    return;
  }
  if (!stopping_) transport_->prepare();
  // Listed under the lock, so that a shutdown on another thread either cancels this transfer or is
  // ahead of it; started outside it, since the transport may report (and log) at once.
  bool stopped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped = stopping_;
    if (!stopped) {
      underWay_.erase(std::remove_if(underWay_.begin(), underWay_.end(), [](auto& t) { return t.expired(); }),
                      underWay_.end());
      underWay_.push_back(transfer);
    }
  }
  if (stopped)
    transfer->fail("cancelled");
  else
    transport_->start(std::move(transfer));
}

void HttpClient::shutdown() {
  std::vector<std::shared_ptr<HttpTransfer>> underWay;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    for (auto& weak : underWay_)
      if (auto transfer = weak.lock()) underWay.push_back(std::move(transfer));
    underWay_.clear();
  }
  for (auto& transfer : underWay) transfer->cancel();
  if (transport_) transport_->stop();
  // What the transport did not report (queued, or a fetch the page cannot abort) ends here.
  for (auto& transfer : underWay) transfer->fail("cancelled");
}

}  // namespace engine
