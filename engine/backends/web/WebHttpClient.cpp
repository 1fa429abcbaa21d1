// The HTTP client in the browser: the same interface as the desktop's, on emscripten_fetch. The desktop's
// transports block on the client's worker thread, which a page without threads does not have; here the
// browser carries the transfer and calls back on the one thread, and the response is handed over
// through the main-thread queue like every other host's, so handlers run at the start of the next frame.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/HttpClient.h"
#include "services/HttpDelivery.h"
#include "services/HttpRequest.h"
#include "services/HttpTransport.h"

namespace engine {

using http::deliver;
using http::failure;

namespace {

struct Transfer {
  HttpClient* client;
  HttpRequest* request;  // the reference taken in send()
  size_t maxBytes;
};

void finished(emscripten_fetch_t* fetch, bool transferred) {
  std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
  auto response = std::make_unique<HttpResponse>();
  response->request = transfer->request;
  response->statusCode = fetch->status;
  if (!transferred) {
    response->error = fetch->status ? "HTTP " + std::to_string(fetch->status) : std::string("network error");
  } else if (fetch->status < 200 || fetch->status > 299) {
    response->error = "HTTP " + std::to_string(fetch->status);
  } else if (fetch->numBytes > transfer->maxBytes) {
    response->error = "body too large";
  } else {
    response->succeeded = true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(fetch->data);
    response->data.assign(bytes, bytes + fetch->numBytes);
  }
  if (!response->succeeded) logWarning("HttpClient: transfer failed: %s", response->error.c_str());
  emscripten_fetch_close(fetch);
  deliver(transfer->client, std::move(response));
}

void onSuccess(emscripten_fetch_t* fetch) {
  finished(fetch, true);
}
void onError(emscripten_fetch_t* fetch) {
  finished(fetch, false);
}

}  // namespace

HttpClient* HttpClient::getInstance() {
  static HttpClient instance;
  return &instance;
}

HttpClient::HttpClient() {
  MainThreadQueue::shared();
}

// A given transport is kept but not used: fetch needs no worker-thread transport.
HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport) : transport_(std::move(transport)) {
  MainThreadQueue::shared();
}

HttpClient::~HttpClient() {
  shutdown();
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  request->retain();
  if (!isAllowedUrl(request->getUrl())) {
    logWarning("HttpClient: refused a request that is not plain http or https");
    deliver(this, failure(request, "unsupported URL"));
    return;
  }
  if (stopping_) {
    deliver(this, failure(request, "cancelled"));
    return;
  }
  size_t cap = maxBodyBytes_.load();
  if (request->getMaxBodyBytes() > 0 && request->getMaxBodyBytes() < cap) cap = request->getMaxBodyBytes();
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(totalTimeout_.load() * 1000);
  attr.onsuccess = onSuccess;
  attr.onerror = onError;
  attr.userData = new Transfer{this, request, cap};
  emscripten_fetch(&attr, request->getUrl().c_str());
}

// Transfers under way finish on their own; later sends fail as "cancelled".
void HttpClient::shutdown() {
  stopping_ = true;
}

}  // namespace engine
