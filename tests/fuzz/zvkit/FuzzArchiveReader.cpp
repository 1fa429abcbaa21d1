// Fuzz target: any file contents through the archive reader (property list, Base64, RC4, JSON, decoding).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZVKeyedArchiver.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/RefString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  return 0;
}

// The bytes in memory: the reader's file step is only a read, and a write per input would bound the rate.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zorviks::ZVKeyedArchiver::unarchiveFromData(engine::RefString::create("zvkit-fuzz-key"), data, size);
  engine::AutoreleasePool::current().drain();
  return 0;
}
