// How one transfer is carried out on the HTTP client's worker: the seam between the client's queue and
// the library (or browser API) that moves the bytes.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace engine {

struct HttpResponse;

struct HttpTransferOptions {
  long connectTimeout = 0;                       // seconds
  long totalTimeout = 0;                         // seconds
  size_t maxBodyBytes = 0;                       // a larger body fails the transfer as "body too large"
  const std::atomic<bool>* cancelled = nullptr;  // when it turns true the transfer stops as "cancelled"
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Called on the sending (main) thread with every request before it is queued: a transport loads and
  // initialises what it needs here, once, where libraries expect their global set-up.
  virtual void prepare() {}
  // Blocks on the worker thread until the transfer ends; fills the response's succeeded flag, status
  // code, error text and body. Only http:// and https:// URLs reach it.
  virtual void perform(const std::string& url, const HttpTransferOptions& options, HttpResponse* response) = 0;
};

}  // namespace engine
