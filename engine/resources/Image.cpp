// A decoded picture on the CPU: PNG and JPEG through stb_image, .pvr.ccz through PvrCcz; PNG out through libpng.
#include "resources/Image.h"

#include <png.h>

#include <cstring>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"

// stb_image is compiled here and nowhere else, with only the two decoders we ship.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr int kMaxSide = 8192;
constexpr size_t kMaxFileBytes = 64u << 20;

bool sizeAllowed(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

bool looksLikePng(const unsigned char* d, size_t n) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return n >= 8 && std::memcmp(d, sig, 8) == 0;
}

bool looksLikeJpeg(const unsigned char* d, size_t n) { return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff; }

bool looksLikePvr(const unsigned char* d, size_t n) { return n >= 52 && std::memcmp(d + 44, "PVR!", 4) == 0; }

// stb_image fills a JPEG whose entropy data stops early with grey instead of failing; a whole file
// ends with the end-of-image marker, possibly followed by a little padding.
bool jpegHasEnd(const unsigned char* d, size_t n) {
  size_t stop = n > 4096 ? n - 4096 : 2;
  for (size_t i = n; i-- > stop + 1;) {
    if (d[i - 1] == 0xff && d[i] == 0xd9) return true;
  }
  return false;
}

// stb_image stops reading at the end chunk's type; a whole file also carries that chunk's checksum.
bool pngHasEnd(const unsigned char* d, size_t n) {
  size_t stop = n > 4096 ? n - 4096 : 0;
  for (size_t i = n >= 8 ? n - 7 : 0; i-- > stop;) {
    if (std::memcmp(d + i, "IEND", 4) == 0) return true;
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

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void pngWarning(png_structp, png_const_charp) {}

// Kept out of the function that calls setjmp, so that no object with a destructor lives across it.
bool encodePng(int width, int height, const std::vector<uint8_t>& straight, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[size_t(y)] = const_cast<png_bytep>(straight.data() + size_t(y) * size_t(width) * 4u);
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, writeToVector, flushNothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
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
  if (png && !pngHasEnd(data, length)) {
    logError("Image: %s: truncated PNG", nameForLog.c_str());
    return nullptr;
  }
  if (jpeg && !jpegHasEnd(data, length)) {
    logError("Image: %s: truncated JPEG", nameForLog.c_str());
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
