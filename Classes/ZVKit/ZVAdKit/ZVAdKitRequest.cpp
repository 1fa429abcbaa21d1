// Kit requests and their user object.
#include "ZVAdKitRequest.h"

#include "base/Log.h"

namespace zorviks {

// Holds one retained reference to the carried object, swapped by the setter and dropped here, so
// the object lasts as long as the request.
ZVAdKitRequest::~ZVAdKitRequest() {
  engine::releaseAndClear(userObject_);
  engine::log(engine::LogLevel::Debug, "~ZVAdKitRequest");
}

ZVAdKitRequest* ZVAdKitRequest::create() {
  return engine::createAutoreleased<ZVAdKitRequest>();
}

void ZVAdKitRequest::setUserObject(engine::RefObject* object) {
  engine::assignRetained(userObject_, object);
}

}  // namespace zorviks
