// Fuzz target: .pvr.ccz decoding called directly, with and without a texture key. The first byte
// picks the key (bit 0) and the form: bit 1 set patches a valid file made here with the rest of the
// input as (offset, value) pairs, so that inflating and the PVR checks are reached; otherwise the
// rest is the file. A decoded picture must encode and decode back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Log.h"
#include "resources/PvrCcz.h"

namespace {

const uint32_t kKey[4] = {0x9e3779b9u, 0x7f4a7c15u, 0x00000000u, 0x2545f491u};

std::vector<uint8_t> makeFile(bool enciphered) {
  std::vector<uint8_t> px(4 * 3 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 + 11);
  return engine::PvrCcz::encode(4, 3, px, enciphered ? kKey : nullptr);
}

const std::vector<uint8_t>& baseFile(bool enciphered) {
  static const std::vector<uint8_t> files[2] = {makeFile(false), makeFile(true)};
  return files[enciphered ? 1 : 0];
}

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool withKey = data[0] & 1;
  if (withKey)
    engine::PvrCcz::setKey(kKey);
  else
    engine::PvrCcz::clearKey();

  std::vector<uint8_t> file;
  if (data[0] & 2) {
    file = baseFile(data[0] & 4);
    for (size_t i = 1; i + 1 < size; i += 2) file[data[i] % file.size()] = data[i + 1];
  } else {
    file.assign(data + 1, data + size);
  }

  int width = -1, height = -1;
  std::vector<uint8_t> rgba;
  std::string why;
  bool ok = engine::PvrCcz::decode(file.data(), file.size(), &width, &height, &rgba, &why);
  if (!ok) {
    if (why.empty()) fail("failure without a reason");
    return 0;
  }
  if (!withKey && file.size() > 3 && file[3] == 'p') fail("enciphered file decoded without a key");
  if (width < 1 || height < 1 || width > 8192 || height > 8192) fail("size out of range");
  if (rgba.size() != size_t(width) * size_t(height) * 4u) fail("pixels do not match the size");
  std::vector<uint8_t> again = engine::PvrCcz::encode(width, height, rgba, withKey ? kKey : nullptr);
  int w2 = 0, h2 = 0;
  std::vector<uint8_t> back;
  if (!engine::PvrCcz::decode(again.data(), again.size(), &w2, &h2, &back) || w2 != width || h2 != height ||
      back != rgba)
    fail("re-encoded picture does not decode to the same pixels");
  return 0;
}
