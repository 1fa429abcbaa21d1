// Fuzz target: any bytes as a downloaded icon. The size peeked from the header bounds what is decoded,
// so a picture that decodes must have exactly the peeked size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ZVAdAlertBase.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "resources/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zorviks::ZVAdAlertBase;
  int w = 0, h = 0;
  if (size > ZVAdAlertBase::kMaxIconBytes || !ZVAdAlertBase::peekImageSize(data, size, &w, &h)) return 0;
  if (w <= 0 || h <= 0 || w > ZVAdAlertBase::kMaxIconSide || h > ZVAdAlertBase::kMaxIconSide) return 0;
  if (engine::Image* image = engine::Image::createWithData(data, size, "featured icon")) {
    if (image->getWidth() != w || image->getHeight() != h) std::abort();
  }
  engine::AutoreleasePool::current().drain();
  return 0;
}
