// The error trace and the depth check shared by the JSON classes.
#include "ZVJsonBase.h"

#include "ZVError.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

namespace zorviks {

// Collects the error records of a run, creating the array at the first error, and counts container
// nesting against a limit.
ZVJsonBase::~ZVJsonBase() {
  engine::releaseAndClear(errorTrace_);
}

void ZVJsonBase::clearErrorTrace() {
  engine::releaseAndClear(errorTrace_);
}

void ZVJsonBase::setErrorTrace(engine::RefArray* trace) {
  engine::assignRetained(errorTrace_, trace);
}

void ZVJsonBase::addError(int code, const char* message) {
  if (!errorTrace_) {
    errorTrace_ = new engine::RefArray();
  }
  auto* info = engine::RefDictionary::create();
  info->setObject(engine::RefString::create(message ? message : ""), ZVLocalizedDescriptionKey);
  errorTrace_->addObject(ZVError::create(ZVJsonErrorDomain, code, info));
}

// With maxDepth_ 512 the 512th level passes and the 513th fails. The count stays raised after a
// failure; the parser sets it to 0 when a run starts.
bool ZVJsonBase::enterLevel() {
  ++depth_;
  if ((maxDepth_ != 0 && depth_ > maxDepth_) || depth_ > kDepthCeiling) {
    addError(7, "Nested too deep");
    return false;
  }
  return true;
}

}  // namespace zorviks
