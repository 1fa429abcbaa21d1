// Fuzz target: any bytes as a picture (PNG, JPEG, PVR, plain and enciphered .pvr.ccz).
// Inputs that start with 'P' are patches: the rest overwrites a valid .pvr.ccz made here, so that the
// fuzzer reaches the deciphering, inflating and PVR checks without first having to learn zlib.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "resources/Image.h"
#include "resources/PvrCcz.h"

namespace {

const uint32_t kKey[4] = {0x01020304u, 0x55aa55aau, 0xdeadbeefu, 0x00000001u};

std::vector<uint8_t> makeFile(bool enciphered) {
  std::vector<uint8_t> px(6 * 5 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 29);
  return engine::PvrCcz::encode(6, 5, px, enciphered ? kKey : nullptr);
}

const std::vector<uint8_t>& baseFile(bool enciphered) {
  static const std::vector<uint8_t> files[2] = {makeFile(false), makeFile(true)};
  return files[enciphered ? 1 : 0];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  engine::PvrCcz::setKey(kKey);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 'P') {
    // 'P', a mode byte (bit 0: enciphered base), then pairs of (offset, value) bytes.
    std::vector<uint8_t> file = baseFile(data[1] & 1);
    for (size_t i = 2; i + 1 < size; i += 2) file[data[i] % file.size()] = data[i + 1];
    if (data[1] & 2) file.resize(file.size() - (data[1] >> 2) % file.size());
    engine::Image::createWithData(file.data(), file.size(), "patched");
  } else {
    engine::Image::createWithData(data, size, "fuzz");
  }
  engine::AutoreleasePool::current().drain();
  return 0;
}
