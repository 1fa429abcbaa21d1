// Fuzz target: any file contents through the archive reader (property list, Base64, RC4, JSON, decoding).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZVKeyedArchiver.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/RefString.h"

namespace {
std::string& archivePath() {
  static std::string path;
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/zvkit-fuzz-archive-XXXXXX";
  int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  archivePath() = pattern;
  atexit([] { unlink(archivePath().c_str()); });
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(archivePath().c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  zorviks::ZVKeyedArchiver::unarchiveFromFile(engine::RefString::create("zvkit-fuzz-key"),
                                              engine::RefString::create(archivePath()));
  engine::AutoreleasePool::current().drain();
  return 0;
}
