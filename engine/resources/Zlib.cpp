// zlib and gzip streams: stb_image's inflater with our own checksum checks; zlib's or stb's deflater.
#include "resources/Zlib.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(FIZZ_HAVE_ZLIB)
#include <zlib.h>
#endif

// The inflater is compiled with stb_image (in Image.cpp); only its declarations are needed here.
#include <stb_image.h>

#if !defined(FIZZ_HAVE_ZLIB)
// Without zlib, stb_image_write's own deflater (compiled with the PNG writer in Image.cpp).
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);
#endif

namespace engine {

namespace {

uint32_t adler32Of(const unsigned char* p, size_t n) {
  uint32_t a = 1, b = 0;
  while (n > 0) {
    size_t chunk = n < 5552 ? n : 5552;  // the largest run before the sums can overflow
    n -= chunk;
    while (chunk--) {
      a += *p++;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

uint32_t crc32Of(const unsigned char* p, size_t n) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  uint32_t c = 0xffffffffu;
  while (n--) c = table[(c ^ *p++) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

uint32_t readBE32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t readLE32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool isZlibHeader(const unsigned char* in, size_t n) {
  return n >= 2 && (in[0] & 0x0f) == 8 && (in[0] >> 4) <= 7 && ((in[0] << 8) | in[1]) % 31 == 0 && !(in[1] & 0x20);
}

// Inflates a zlib stream into a buffer of at most `capacity` bytes; the decoded length, or -1.
int inflateInto(const unsigned char* in, size_t inLength, size_t capacity, std::vector<unsigned char>* out) {
  if (inLength > size_t(INT_MAX) || capacity > size_t(INT_MAX)) return -1;
  out->assign(capacity, 0);
  return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out->data()), int(capacity), reinterpret_cast<const char*>(in),
                                 int(inLength));
}

// Unknown sizes: a growing buffer, so that small data never costs the whole limit.
bool inflateBounded(const unsigned char* in, size_t inLength, size_t maxBytes, std::vector<unsigned char>* out) {
  for (size_t capacity = 64u << 10;; capacity *= 4) {
    if (capacity > maxBytes) capacity = maxBytes;
    int n = inflateInto(in, inLength, capacity + 1, out);
    if (n >= 0 && size_t(n) <= capacity) {
      out->resize(size_t(n));
      return true;
    }
    if (capacity == maxBytes) {
      out->clear();
      return false;
    }
  }
}

// The length of a gzip member's header, or 0 when it is not one we can read.
size_t gzipHeaderLength(const unsigned char* in, size_t n) {
  if (n < 18 || in[0] != 0x1f || in[1] != 0x8b || in[2] != 8) return 0;
  const unsigned flags = in[3];
  if (flags & 0xe0) return 0;
  size_t at = 10;
  if (flags & 4) {  // extra field
    if (n - at < 2) return 0;
    at += 2 + (size_t(in[at]) | (size_t(in[at + 1]) << 8));
  }
  for (unsigned bit : {8u, 16u}) {  // file name, comment: zero-terminated
    if (!(flags & bit)) continue;
    while (at < n && in[at] != 0) ++at;
    ++at;
  }
  if (flags & 2) at += 2;  // header CRC
  return at + 8 <= n ? at : 0;
}

}  // namespace

bool Zlib::inflateExactly(const unsigned char* in, size_t inLength, size_t length, std::vector<unsigned char>* out) {
  out->clear();
  if (!in || !isZlibHeader(in, inLength) || inLength < 6) return false;
  // One spare byte shows a stream that is longer than announced.
  int n = inflateInto(in, inLength, length + 1, out);
  bool ok = n >= 0 && size_t(n) == length && adler32Of(out->data(), length) == readBE32(in + inLength - 4);
  out->resize(ok ? length : 0);
  return ok;
}

bool Zlib::looksLikeGzipOrZlib(const unsigned char* in, size_t inLength) {
  if (!in || inLength < 2) return false;
  return (in[0] == 0x1f && in[1] == 0x8b) || isZlibHeader(in, inLength);
}

bool Zlib::inflateGzipOrZlib(const unsigned char* in, size_t inLength, size_t maxBytes,
                             std::vector<unsigned char>* out) {
  out->clear();
  if (!in || inLength < 6) return false;
  if (in[0] == 0x1f && in[1] == 0x8b) {
    size_t header = gzipHeaderLength(in, inLength);
    if (header == 0) return false;
    const unsigned char* trailer = in + inLength - 8;
    // The deflate data behind a zlib header and with the trailer still after it: stb's inflater (v2.27)
    // reads a few bytes ahead and fails on a stream that ends exactly with its last block.
    std::vector<unsigned char> wrapped = {0x78, 0x9c};
    wrapped.insert(wrapped.end(), in + header, in + inLength);
    const bool ok = inflateBounded(wrapped.data(), wrapped.size(), maxBytes, out) &&
                    crc32Of(out->data(), out->size()) == readLE32(trailer) &&
                    uint32_t(out->size()) == readLE32(trailer + 4);
    if (!ok) out->clear();
    return ok;
  }
  const bool ok = isZlibHeader(in, inLength) && inflateBounded(in, inLength, maxBytes, out) &&
                  adler32Of(out->data(), out->size()) == readBE32(in + inLength - 4);
  if (!ok) out->clear();
  return ok;
}

std::vector<unsigned char> Zlib::deflate(const unsigned char* data, size_t length) {
  if (length > size_t(INT_MAX) / 2) return {};
#if defined(FIZZ_HAVE_ZLIB)
  uLongf packedLength = compressBound(uLong(length));
  std::vector<unsigned char> packed(packedLength);
  if (compress2(packed.data(), &packedLength, data, uLong(length), Z_BEST_COMPRESSION) != Z_OK) return {};
  packed.resize(packedLength);
  return packed;
#else
  int packedLength = 0;
  unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(data), int(length), &packedLength, 8);
  if (!packed) return {};
  std::vector<unsigned char> out(packed, packed + packedLength);
  std::free(packed);
  return out;
#endif
}

}  // namespace engine
