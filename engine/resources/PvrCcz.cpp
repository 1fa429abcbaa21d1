// The .pvr.ccz texture container: reader and writer of CCZ-wrapped, zlib-compressed PVR v2 RGBA8888 files.
//
// Layout. A 16-byte header, big-endian: "CCZ!" (plain) or "CCZp" (enciphered), u16 compression type
// (0 = zlib), u16 version (2), u32 reserved (0), u32 length of the uncompressed data. Then a zlib stream
// holding a PVR v2 file: a 52-byte little-endian header (header length 52, height, width, mipmap count 0,
// flags with pixel format 0x12 = RGBA8888 in the low byte, data length, 32 bits per pixel, the four
// channel masks, the tag "PVR!", one surface), followed by the RGBA rows, top row first.
//
// Encipherment. In "CCZp" files every byte of the zlib stream is XORed with a key stream. The stream
// comes from Marsaglia's xorshift128 generator with state (x, y, z, w) = the four key words; the first
// 16 outputs are discarded so that the key words themselves never show, then each 32-bit output gives
// four stream bytes, least significant first. An all-zero key would make the generator emit zeros for
// ever, so it is refused. This hides the pictures from casual copying; it is not a strong cipher.
#include "resources/PvrCcz.h"

#include <cstring>

#include "base/Log.h"
#include "resources/Zlib.h"

namespace engine {

namespace {

constexpr size_t kCczHeaderSize = 16;
constexpr size_t kPvrHeaderSize = 52;
constexpr uint32_t kPixelFormatRGBA8888 = 0x12;
constexpr uint32_t kMaxSide = 8192;
constexpr uint32_t kMaxUncompressed = 64u << 20;
constexpr int kDiscardedOutputs = 16;

bool gHasKey = false;
uint32_t gKey[4] = {0, 0, 0, 0};

class KeyStream {
 public:
  explicit KeyStream(const uint32_t key[4]) : x_(key[0]), y_(key[1]), z_(key[2]), w_(key[3]) {
    for (int i = 0; i < kDiscardedOutputs; ++i) next();
  }
  void apply(unsigned char* data, size_t length) {
    for (size_t i = 0; i < length; i += 4) {
      uint32_t word = next();
      for (size_t j = 0; j < 4 && i + j < length; ++j) data[i + j] ^= static_cast<unsigned char>(word >> (8 * j));
    }
  }

 private:
  uint32_t next() {
    uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
  }
  uint32_t x_, y_, z_, w_;
};

bool isZeroKey(const uint32_t key[4]) {
  return (key[0] | key[1] | key[2] | key[3]) == 0;
}

uint32_t readBE16(const unsigned char* p) {
  return (uint32_t(p[0]) << 8) | p[1];
}
uint32_t readBE32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t readLE32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void putBE16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(uint8_t(v >> 8));
  out->push_back(uint8_t(v));
}
void putBE32(std::vector<uint8_t>* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back(uint8_t(v >> s));
}
void putLE32(std::vector<uint8_t>* out, uint32_t v) {
  for (int s = 0; s < 32; s += 8) out->push_back(uint8_t(v >> s));
}

// Reports a failure: to the caller's string when there is one, else to the log.
bool report(std::string* sink, const char* why) {
  if (sink)
    *sink = why;
  else
    logError("PvrCcz: %s", why);
  return false;
}

}  // namespace

void PvrCcz::setKey(const uint32_t key[4]) {
  if (!key || isZeroKey(key)) {
    logError("PvrCcz: an all-zero texture key is refused");
    clearKey();
    return;
  }
  std::memcpy(gKey, key, sizeof gKey);
  gHasKey = true;
}

void PvrCcz::clearKey() {
  std::memset(gKey, 0, sizeof gKey);
  gHasKey = false;
}

bool PvrCcz::isPvrCcz(const unsigned char* data, size_t length) {
  return data && length >= 4 && (std::memcmp(data, "CCZ!", 4) == 0 || std::memcmp(data, "CCZp", 4) == 0);
}

bool PvrCcz::decodePvr(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba) {
  return decodePvr(data, length, width, height, rgba, nullptr);
}

bool PvrCcz::decode(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba) {
  return decode(data, length, width, height, rgba, nullptr);
}

bool PvrCcz::decodePvr(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba,
                       std::string* why) {
  if (!data || length < kPvrHeaderSize) return report(why, "PVR data shorter than its header");
  if (readLE32(data) != kPvrHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0)
    return report(why, "not a PVR v2 image");
  uint32_t h = readLE32(data + 4), w = readLE32(data + 8);
  uint32_t format = readLE32(data + 16) & 0xffu;
  uint32_t dataLength = readLE32(data + 20), bpp = readLE32(data + 24);
  if (format != kPixelFormatRGBA8888 || bpp != 32) return report(why, "only RGBA8888 PVR images are supported");
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return report(why, "PVR image size out of range");
  uint64_t expected = uint64_t(w) * h * 4u;
  if (dataLength != expected) return report(why, "PVR data length does not match its size");
  if (length - kPvrHeaderSize < expected) return report(why, "PVR pixel data is truncated");
  if (rgba) rgba->assign(data + kPvrHeaderSize, data + kPvrHeaderSize + expected);
  if (width) *width = int(w);
  if (height) *height = int(h);
  return true;
}

bool PvrCcz::decode(const unsigned char* data, size_t length, int* width, int* height, std::vector<uint8_t>* rgba,
                    std::string* why) {
  if (!isPvrCcz(data, length)) return report(why, "not a CCZ file");
  if (length < kCczHeaderSize) return report(why, "CCZ header is truncated");
  bool enciphered = data[3] == 'p';
  if (readBE16(data + 4) != 0) return report(why, "unsupported CCZ compression type");
  if (readBE16(data + 6) != 2) return report(why, "unsupported CCZ version");
  uint32_t uncompressed = readBE32(data + 12);
  if (uncompressed < kPvrHeaderSize || uncompressed > kMaxUncompressed) return report(why, "CCZ length out of range");
  if (length == kCczHeaderSize) return report(why, "CCZ data is missing");

  const unsigned char* payload = data + kCczHeaderSize;
  size_t payloadLength = length - kCczHeaderSize;
  std::vector<unsigned char> deciphered;
  if (enciphered) {
    if (!gHasKey) return report(why, "enciphered texture but no texture key is set");
    deciphered.assign(payload, payload + payloadLength);
    KeyStream(gKey).apply(deciphered.data(), deciphered.size());
    payload = deciphered.data();
  }
  std::vector<unsigned char> pvr;
  if (payloadLength > kMaxUncompressed * 2u || !Zlib::inflateExactly(payload, payloadLength, uncompressed, &pvr)) {
    return report(why,
                  enciphered ? "cannot decompress (damaged file or wrong key)" : "cannot decompress (damaged file)");
  }
  return decodePvr(pvr.data(), pvr.size(), width, height, rgba, why);
}

std::vector<uint8_t> PvrCcz::encode(int width, int height, const std::vector<uint8_t>& rgba, const uint32_t* key) {
  if (width <= 0 || height <= 0 || uint32_t(width) > kMaxSide || uint32_t(height) > kMaxSide ||
      rgba.size() != size_t(width) * size_t(height) * 4u) {
    logError("PvrCcz: cannot encode: size and pixels do not match");
    return {};
  }
  if (key && isZeroKey(key)) {
    logError("PvrCcz: an all-zero texture key is refused");
    return {};
  }
  std::vector<uint8_t> pvr;
  pvr.reserve(kPvrHeaderSize + rgba.size());
  const uint32_t header[13] = {uint32_t(kPvrHeaderSize),
                               uint32_t(height),
                               uint32_t(width),
                               0,
                               kPixelFormatRGBA8888,
                               uint32_t(rgba.size()),
                               32,
                               0x000000ffu,
                               0x0000ff00u,
                               0x00ff0000u,
                               0xff000000u,
                               0,
                               1};
  for (uint32_t v : header) putLE32(&pvr, v);
  std::memcpy(pvr.data() + 44, "PVR!", 4);
  pvr.insert(pvr.end(), rgba.begin(), rgba.end());

  std::vector<uint8_t> packed = Zlib::deflate(pvr.data(), pvr.size());
  if (packed.empty()) {
    logError("PvrCcz: compression failed");
    return {};
  }
  if (key) KeyStream(key).apply(packed.data(), packed.size());

  std::vector<uint8_t> out;
  out.reserve(kCczHeaderSize + packed.size());
  out.insert(out.end(), {'C', 'C', 'Z', uint8_t(key ? 'p' : '!')});
  putBE16(&out, 0);
  putBE16(&out, 2);
  putBE32(&out, 0);
  putBE32(&out, uint32_t(pvr.size()));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

}  // namespace engine
