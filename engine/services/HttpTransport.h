// The seam between the HTTP client and what moves the bytes (libcurl, the browser's fetch, a test's
// fake): a transport starts a transfer and reports its end once, from any thread.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpTransfer;

struct HttpTransferOptions {
  long connectTimeout = 0;  // seconds
  long totalTimeout = 0;    // seconds
  size_t maxBodyBytes = 0;  // a transport may stop a larger body early; the client fails it either way
};

// What a transport reports; the client makes the response of it (status and size rules, log line).
struct HttpTransferResult {
  long statusCode = 0;  // 0 when no answer came
  std::string error;    // why the exchange broke off ("timed out", "cancelled", ...); empty if it ended
  std::vector<unsigned char> body;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // The transport of this build: libcurl on a worker thread natively, fetch on the page.
  static std::unique_ptr<HttpTransport> createForPlatform();

  // Called on the sending (main) thread before every transfer: a transport loads and initialises what
  // it needs here, once, where libraries expect their global set-up.
  virtual void prepare() {}
  // Main thread; returns without waiting for the network. The end is reported through
  // transfer->finish(), once, from any thread (possibly before start returns). Only http:// and
  // https:// URLs reach it. A transfer whose cancelled() turns true should stop soon; what the
  // transport has not reported by the end of stop() the client fails as "cancelled".
  virtual void start(std::shared_ptr<HttpTransfer> transfer) = 0;
  // From the client's shutdown, after every transfer under way was cancelled: returns once the
  // transport will report none of them any more. A start() that raced with it (a send on another
  // thread) brings a transfer already cancelled and failed, to be dropped.
  virtual void stop() {}
};

}  // namespace engine
