// HTTP transfers in the browser through emscripten_fetch: the browser carries them and calls back on
// the page's one thread, so there is no worker and nothing blocks.
#pragma once
#include <memory>

#include "services/HttpTransport.h"

namespace engine {

class FetchTransport : public HttpTransport {
 public:
  void start(std::shared_ptr<HttpTransfer> transfer) override;
};

}  // namespace engine
