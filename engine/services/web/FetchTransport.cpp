// emscripten_fetch, loaded to memory. A fetch under way is never closed: Emscripten 3.1.6's close frees
// it but leaves the request running, to write into the freed memory when it ends; so a cancelled
// transfer is left to end and its report is dropped.
#include "services/web/FetchTransport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>

#include "services/HttpTransfer.h"

namespace engine {

namespace {

// Owns the transfer until the browser calls back; nothing in it points into the transport.
struct Pending {
  std::shared_ptr<HttpTransfer> transfer;
};

void finished(emscripten_fetch_t* fetch, bool transferred) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
  HttpTransferResult result;
  result.statusCode = fetch->status;
  if (!transferred) {
    // A status other than 2xx arrives here too; 0 means no answer (refused, timed out, blocked).
    result.error = fetch->status ? "HTTP " + std::to_string(fetch->status) : std::string("network error");
  } else {
    const auto* bytes = reinterpret_cast<const unsigned char*>(fetch->data);
    result.body.assign(bytes, bytes + fetch->numBytes);
  }
  emscripten_fetch_close(fetch);
  if (!pending->transfer->cancelled()) pending->transfer->finish(std::move(result));
}

void onSuccess(emscripten_fetch_t* fetch) {
  finished(fetch, true);
}
void onError(emscripten_fetch_t* fetch) {
  finished(fetch, false);
}

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::createForPlatform() {
  return std::make_unique<FetchTransport>();
}

void FetchTransport::start(std::shared_ptr<HttpTransfer> transfer) {
  if (transfer->cancelled()) return;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  long seconds = transfer->options().totalTimeout;
  attr.timeoutMSecs = seconds > 0 ? static_cast<unsigned long>(seconds) * 1000 : 0;
  attr.onsuccess = onSuccess;
  attr.onerror = onError;
  auto* pending = new Pending{transfer};
  attr.userData = pending;
  if (!emscripten_fetch(&attr, transfer->url().c_str())) {
    delete pending;
    transfer->finish({0, "cannot start a transfer", {}});
  }
}

}  // namespace engine
