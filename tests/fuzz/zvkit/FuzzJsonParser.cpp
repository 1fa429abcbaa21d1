// Fuzz target: any bytes into the JSON parser (read up to the first zero byte, as callers hand it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZVJsonParser.h"
#include "ZVNumber.h"
#include "base/AutoreleasePool.h"
#include "base/RefArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto* parser = new zorviks::ZVJsonParser();
  engine::RefObject* result = parser->objectWithString(text.c_str());
  // Exactly one of a result and an error trace.
  if ((result == nullptr) == (parser->errorTrace() == nullptr)) __builtin_trap();
  // The same text under a tight limit fails on the way back out of every level.
  parser->setMaxDepth(3);
  parser->objectWithString(text.c_str());
  zorviks::ZVNumber::create(text.c_str());
  parser->release();
  engine::AutoreleasePool::current().drain();
  return 0;
}
