// Asynchronous HTTP GET over this build's transport; every response is handed to the main thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class HttpRequest;
class HttpTransfer;
class HttpTransport;
struct HttpTransferOptions;

class HttpClient {
 public:
  static constexpr long kDefaultConnectTimeout = 10;  // seconds
  static constexpr long kDefaultTotalTimeout = 30;    // seconds
  static constexpr size_t kDefaultMaxBodyBytes = 4u << 20;

  // Made on first use; shut down at process exit.
  static HttpClient* getInstance();

  // Transfers go through the build's transport: libcurl, loaded with the first one, on a worker
  // thread (see CurlTransport), or the browser's fetch on the page.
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

  // Transfers under way are aborted and fail as "cancelled" (their responses still reach the main
  // thread), and so do later sends. Once it returns the transport reports nothing more.
  void shutdown();

 private:
  static bool isAllowedUrl(const std::string& url);
  HttpTransferOptions optionsFor(const HttpRequest* request) const;

  std::unique_ptr<HttpTransport> transport_;
  std::mutex mutex_;
  // The transfers started and still held by the transport, for shutdown to cancel.
  std::vector<std::weak_ptr<HttpTransfer>> underWay_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> connectTimeout_{kDefaultConnectTimeout};
  std::atomic<long> totalTimeout_{kDefaultTotalTimeout};
  std::atomic<size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
};

}  // namespace engine
