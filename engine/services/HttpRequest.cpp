// HTTP request objects.
#include "services/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
  return createAutoreleased<HttpRequest>();
}

}  // namespace engine
