// Error records and the kit's well-known domain and key names.
#include "ZVError.h"

#include "base/RefDictionary.h"
#include "base/RefString.h"

namespace zorviks {

// Keeps an error as a code, a domain and a dictionary of details, and looks up the readable texts
// in those details by fixed keys. Records are handed out autoreleased, so a caller that keeps one
// must retain it.
const char* const ZVJsonErrorDomain = "ZVJsonErrorDomain";
const char* const ZVErrorDomainDefault = "ZVErrorDomainDefault";
const char* const ZVLocalizedDescriptionKey = "ZVLocalizedDescriptionKey";
const char* const ZVLocalizedFailureReasonErrorKey = "ZVLocalizedFailureReasonErrorKey";

ZVError::~ZVError() {
  engine::releaseAndClear(userInfo_);
}

ZVError* ZVError::create() {
  return engine::autoreleased(new ZVError());
}

ZVError* ZVError::create(const char* domain, int code, engine::RefDictionary* userInfo) {
  auto* e = create();
  e->domain_ = domain ? domain : ZVErrorDomainDefault;
  e->code_ = code;
  engine::assignRetained(e->userInfo_, userInfo);
  return e;
}

// The pointer belongs to the string inside userInfo_, so it lasts only as long as that string
// does.
const char* ZVError::textForKey(const char* key) const {
  if (!userInfo_) return nullptr;
  auto* s = dynamic_cast<engine::RefString*>(userInfo_->objectForKey(key));
  return s ? s->getCString() : nullptr;
}

const char* ZVError::localizedDescription() const {
  return textForKey(ZVLocalizedDescriptionKey);
}
const char* ZVError::localizedFailureReason() const {
  return textForKey(ZVLocalizedFailureReasonErrorKey);
}

}  // namespace zorviks
