// A decoded picture on the CPU: PNG and JPEG through stb_image, .pvr.ccz through PvrCcz; PNG out through
// stb_image_write (deflating through Zlib).
#include "resources/Image.h"

#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"
#include "resources/Zlib.h"

// stb_image is compiled here and nowhere else, with only the two decoders we ship. The stb folder is a
// system include of the build, which keeps the headers' own warnings (here and below) out of ours.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#if defined(FIZZ_HAVE_ZLIB)
namespace {
// stb_image_write's PNG deflater is replaced by ours, so pictures are as small as zlib makes them.
unsigned char* deflateForPng(unsigned char* data, int length, int* outLength, int /*quality*/) {
  std::vector<unsigned char> packed = engine::Zlib::deflate(data, size_t(length));
  if (packed.empty()) return nullptr;
  auto* out = static_cast<unsigned char*>(std::malloc(packed.size()));
  if (!out) return nullptr;
  std::memcpy(out, packed.data(), packed.size());
  *outLength = int(packed.size());
  return out;
}
}  // namespace
#endif

// stb_image_write is compiled here and nowhere else; without zlib, Zlib uses its deflater.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(FIZZ_HAVE_ZLIB)
#define STBIW_ZLIB_COMPRESS deflateForPng
#endif
#include <stb_image_write.h>

namespace engine {

namespace {

constexpr int kMaxSide = 8192;
constexpr size_t kMaxFileBytes = 64u << 20;

bool sizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

bool looksLikePng(const unsigned char* d, size_t n) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return n >= 8 && std::memcmp(d, sig, 8) == 0;
}

bool looksLikeJpeg(const unsigned char* d, size_t n) {
  return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff;
}

bool looksLikePvr(const unsigned char* d, size_t n) {
  return n >= 52 && std::memcmp(d + 44, "PVR!", 4) == 0;
}

// A Huffman table segment: each table's code counts must name at most 256 symbols, all inside the
// segment. stb_image (v2.27) writes past its tables when they name more. *defined gets a bit per
// table the segment sets (DC tables 0 to 3, AC tables 4 to 7).
bool jpegTablesValid(const unsigned char* p, size_t length, unsigned* defined) {
  while (length > 0) {
    if (length < 17) return false;
    const unsigned tableClass = p[0] >> 4, slot = p[0] & 15;
    if (tableClass > 1 || slot > 3) return false;
    *defined |= 1u << (tableClass * 4 + slot);
    size_t symbols = 0;
    for (int i = 1; i <= 16; ++i) symbols += p[i];
    if (symbols > 256 || 17 + symbols > length) return false;
    p += 17 + symbols;
    length -= 17 + symbols;
  }
  return true;
}

// A scan may only use tables defined before it: stb_image decodes with whatever its never-set table
// memory holds, reading far past its Huffman symbol arrays and multiplying by unset quantizers. A baseline scan decodes
// every coefficient and needs both tables of each component; a progressive one needs its DC tables for the DC scan
// (start 0) and its AC tables for the others.
// A quantization table segment: *defined gets a bit per table it sets (0 to 3).
bool jpegQuantizersValid(const unsigned char* p, size_t length, unsigned* defined) {
  while (length > 0) {
    const unsigned precision = p[0] >> 4, slot = p[0] & 15;
    const size_t size = 1 + (precision ? 128 : 64);
    if (precision > 1 || slot > 3 || length < size) return false;
    *defined |= 1u << slot;
    p += size;
    length -= size;
  }
  return true;
}

bool jpegScanTablesDefined(const unsigned char* p, size_t length, unsigned defined, bool progressive) {
  if (length < 1) return false;
  const size_t components = p[0];
  if (length < 1 + 2 * components + 3) return false;
  const bool dcScan = !progressive || p[1 + 2 * components] == 0;
  const bool acScan = !progressive || p[1 + 2 * components] > 0;
  for (size_t c = 0; c < components; ++c) {
    const unsigned dc = p[2 + 2 * c] >> 4, ac = p[2 + 2 * c] & 15;
    if (dcScan && (dc > 3 || !(defined & (1u << dc)))) return false;
    if (acScan && (ac > 3 || !(defined & (1u << (4 + ac))))) return false;
  }
  return true;
}

// Walks the markers to the end of the image: every segment must fit in the file, every table must be
// sound and every scan must use tables defined before it. Also catches truncation: stb_image fills a
// JPEG whose data stops early with grey instead of failing, while a whole file reaches its end marker.
bool jpegSegmentsWhole(const unsigned char* d, size_t n) {
  size_t i = 2;
  unsigned defined = 0, quantizers = 0, needed = 0;
  bool progressive = false;
  while (i + 1 < n) {
    if (d[i] != 0xff) {
      ++i;  // entropy-coded data between markers
      continue;
    }
    unsigned m = d[i + 1];
    if (m == 0xff) {
      ++i;  // fill byte
      continue;
    }
    if (m == 0x00 || m == 0x01 || (m >= 0xd0 && m <= 0xd8)) {
      i += 2;  // stuffed byte, or a marker without a length
      continue;
    }
    if (m == 0xd9) return true;
    if (n - i < 4) return false;
    size_t length = (size_t(d[i + 2]) << 8) | d[i + 3];
    if (length < 2 || length > n - i - 2) return false;
    if (m == 0xc4 && !jpegTablesValid(d + i + 4, length - 2, &defined)) return false;
    if (m == 0xdb && !jpegQuantizersValid(d + i + 4, length - 2, &quantizers)) return false;
    if (m >= 0xc0 && m <= 0xc2) {
      // The frame's components and the quantization table each one names.
      progressive = m == 0xc2;
      const unsigned char* f = d + i + 4;
      if (length < 8) return false;
      const size_t components = f[5];
      if (length < 8 + 3 * components) return false;
      needed = 0;
      for (size_t c = 0; c < components; ++c) needed |= f[6 + 3 * c + 2] > 3 ? 0x100u : 1u << f[6 + 3 * c + 2];
    }
    if (m == 0xda &&
        ((needed & ~quantizers) != 0 || !jpegScanTablesDefined(d + i + 4, length - 2, defined, progressive)))
      return false;
    i += 2 + length;
  }
  return false;
}

// Walks the chunks: each must fit in the file, and the end chunk must be there. stb_image sizes its
// buffers from the announced chunk lengths before reading them, so a tiny file announcing a
// gigabyte chunk would otherwise allocate it; and stb_image stops at the end chunk's type, so a file
// cut inside that chunk would pass. Empty data chunks are legal but make stb_image copy into a null
// buffer; when there are any, *withoutEmpty receives the file without them.
bool pngChunksWhole(const unsigned char* d, size_t n, std::vector<unsigned char>* withoutEmpty) {
  size_t at = 8;
  while (n - at >= 12) {
    uint32_t length = (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
    if (length > n - at - 12) return false;
    if (std::memcmp(d + at + 4, "IEND", 4) == 0) {
      if (!withoutEmpty->empty()) withoutEmpty->insert(withoutEmpty->end(), d + at, d + n);
      return true;
    }
    bool emptyData = length == 0 && std::memcmp(d + at + 4, "IDAT", 4) == 0;
    if (emptyData && withoutEmpty->empty()) withoutEmpty->assign(d, d + at);
    if (!emptyData && !withoutEmpty->empty()) withoutEmpty->insert(withoutEmpty->end(), d + at, d + at + 12 + length);
    at += 12 + size_t(length);
  }
  return false;
}

void premultiply(std::vector<uint8_t>* rgba) {
  uint8_t* p = rgba->data();
  for (size_t i = 0, n = rgba->size(); i + 3 < n; i += 4) {
    unsigned a = p[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) p[i + c] = uint8_t((p[i + c] * a + 127) / 255);
  }
}

void appendToVector(void* context, void* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + length);
}

bool encodePng(int width, int height, const std::vector<uint8_t>& straight, std::vector<uint8_t>* out) {
  return stbi_write_png_to_func(appendToVector, out, width, height, 4, straight.data(), width * 4) != 0;
}

}  // namespace

Image* Image::createWithFile(const std::string& fullPath) {
  std::vector<unsigned char> bytes;
  if (!FileUtils::shared().readFile(fullPath, &bytes, kMaxFileBytes)) {
    logError("Image: cannot read %s", fullPath.c_str());
    return nullptr;
  }
  return createWithData(bytes.data(), bytes.size(), fullPath);
}

Image* Image::createWithData(const unsigned char* data, size_t length, const std::string& nameForLog) {
  if (!data || length == 0) {
    logError("Image: %s is empty", nameForLog.c_str());
    return nullptr;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  if (PvrCcz::isPvrCcz(data, length) || looksLikePvr(data, length)) {
    std::string why;
    bool ok = PvrCcz::isPvrCcz(data, length) ? PvrCcz::decode(data, length, &width, &height, &rgba, &why)
                                             : PvrCcz::decodePvr(data, length, &width, &height, &rgba, &why);
    if (!ok) {
      logError("Image: %s: damaged texture file (%s)", nameForLog.c_str(), why.c_str());
      return nullptr;
    }
    return createWithStraightRGBA(width, height, rgba);
  }
  bool png = looksLikePng(data, length), jpeg = looksLikeJpeg(data, length);
  if (!png && !jpeg) {
    logError("Image: %s: not a PNG, JPEG or PVR picture", nameForLog.c_str());
    return nullptr;
  }
  if (length > size_t(INT32_MAX)) {
    logError("Image: %s: too large", nameForLog.c_str());
    return nullptr;
  }
  std::vector<unsigned char> cleaned;
  if (png && !pngChunksWhole(data, length, &cleaned)) {
    logError("Image: %s: truncated or damaged PNG", nameForLog.c_str());
    return nullptr;
  }
  if (!cleaned.empty()) {
    data = cleaned.data();
    length = cleaned.size();
  }
  if (jpeg && !jpegSegmentsWhole(data, length)) {
    logError("Image: %s: truncated or damaged JPEG", nameForLog.c_str());
    return nullptr;
  }
  int channels = 0;
  // Size first, so that a header announcing a huge picture never allocates it.
  if (!stbi_info_from_memory(data, int(length), &width, &height, &channels)) {
    logError("Image: %s: damaged picture (%s)", nameForLog.c_str(), stbi_failure_reason());
    return nullptr;
  }
  if (!sizeAllowed(width, height)) {
    logError("Image: %s: %dx%d is larger than %d pixels a side", nameForLog.c_str(), width, height, kMaxSide);
    return nullptr;
  }
  unsigned char* pixels = stbi_load_from_memory(data, int(length), &width, &height, &channels, 4);
  if (!pixels) {
    logError("Image: %s: damaged picture (%s)", nameForLog.c_str(), stbi_failure_reason());
    return nullptr;
  }
  rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4u);
  stbi_image_free(pixels);
  return createWithStraightRGBA(width, height, rgba);
}

Image* Image::createWithStraightRGBA(int width, int height, const std::vector<uint8_t>& rgba) {
  if (!sizeAllowed(width, height) || rgba.size() != size_t(width) * size_t(height) * 4u) {
    logError("Image: %dx%d pixels do not match their size", width, height);
    return nullptr;
  }
  std::vector<uint8_t> pixels = rgba;
  premultiply(&pixels);
  return createWithPremultipliedRGBA(width, height, std::move(pixels));
}

Image* Image::createWithPremultipliedRGBA(int width, int height, std::vector<uint8_t> rgba) {
  if (!sizeAllowed(width, height) || rgba.size() != size_t(width) * size_t(height) * 4u) {
    logError("Image: %dx%d pixels do not match their size", width, height);
    return nullptr;
  }
  auto* image = new Image();
  image->width_ = width;
  image->height_ = height;
  image->pixels_ = std::move(rgba);
  image->autorelease();
  return image;
}

bool Image::saveToPNG(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0 || path.empty()) return false;
  std::vector<uint8_t> straight = pixels_;
  for (size_t i = 0; i + 3 < straight.size(); i += 4) {
    unsigned a = straight[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) {
      unsigned v = a == 0 ? 0 : (straight[i + c] * 255u + a / 2) / a;
      straight[i + c] = uint8_t(v > 255 ? 255 : v);
    }
  }
  std::vector<uint8_t> png;
  if (!encodePng(width_, height_, straight, &png)) {
    logError("Image: cannot encode %s", path.c_str());
    return false;
  }
  return FileUtils::shared().writeFileAtomically(path, png.data(), png.size());
}

}  // namespace engine
