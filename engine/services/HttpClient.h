// Asynchronous HTTP GET on one worker thread; every response is handed to the main thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class HttpRequest;
class HttpTransport;

class HttpClient {
 public:
  static constexpr long kDefaultConnectTimeout = 10;  // seconds
  static constexpr long kDefaultTotalTimeout = 30;    // seconds
  static constexpr size_t kDefaultMaxBodyBytes = 4u << 20;

  // Made on first use; its worker stops and joins at process exit.
  static HttpClient* getInstance();

  // Transfers go through libcurl, loaded with the first one (see CurlTransport).
  HttpClient();
  // Transfers go through the given transport (a browser's fetch, or a test's).
  explicit HttpClient(std::unique_ptr<HttpTransport> transport);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Main thread. Retains the request until its handler has run. Only http:// and https:// URLs are
  // fetched; anything else fails without a transfer. Never blocks on the network.
  void send(HttpRequest* request);

  // Apply to transfers that start afterwards.
  void setTimeoutForConnect(long seconds) { connectTimeout_ = seconds; }
  long getTimeoutForConnect() const { return connectTimeout_; }
  void setTimeoutForRead(long seconds) { totalTimeout_ = seconds; }
  long getTimeoutForRead() const { return totalTimeout_; }
  // A body beyond this (or the request's own smaller cap) aborts the transfer as failed.
  void setMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
  size_t getMaxBodyBytes() const { return maxBodyBytes_; }

  // Stops the worker: the transfer under way is aborted, queued ones fail as "cancelled" (their
  // responses still reach the main thread). Later sends fail the same way.
  void shutdown();

 private:
  void workerLoop();
  void perform(HttpRequest* request);
  static bool isAllowedUrl(const std::string& url);

  std::unique_ptr<HttpTransport> transport_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<HttpRequest*> queue_;
  std::thread worker_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> connectTimeout_{kDefaultConnectTimeout};
  std::atomic<long> totalTimeout_{kDefaultTotalTimeout};
  std::atomic<size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
};

}  // namespace engine
