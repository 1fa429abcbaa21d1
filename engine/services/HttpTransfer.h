// One transfer between the HTTP client and its transport: what to fetch, whether the client gave up on
// it, and the one report of its end, which the client's rules turn into the response for the main thread.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "services/HttpTransport.h"

namespace engine {

class HttpClient;
class HttpRequest;

class HttpTransfer {
 public:
  // Takes over one reference to the request, handed on with the response.
  HttpTransfer(HttpClient* client, HttpRequest* request, const HttpTransferOptions& options);
  // One never reported (a transport that dropped it) still answers its request, as failed.
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  const std::string& url() const { return url_; }
  const HttpTransferOptions& options() const { return options_; }
  // True once the client shut down: the transport should stop the transfer.
  bool cancelled() const { return cancelled_.load(); }

  // The transport's report, from any thread: the first one counts, a later one is logged and ignored.
  // A failure (an error, a status other than 2xx, a body beyond the cap, a cancelled transfer) is
  // logged and reaches the handler without a body.
  void finish(HttpTransferResult result);

  // The client's own: stop the transfer; fail it without the transport's report (refused, cancelled).
  void cancel() { cancelled_ = true; }
  void fail(const std::string& error);

 private:
  // True for the first caller only.
  bool claim() { return !ended_.exchange(true); }
  void deliver(bool succeeded, long statusCode, const std::string& error, std::vector<unsigned char> body);

  HttpClient* client_;
  HttpRequest* request_;
  std::string url_;
  HttpTransferOptions options_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> ended_{false};
};

}  // namespace engine
