// Images: decoding by content, premultiplied alpha, damaged and oversized pictures, PNG writing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "resources/Image.h"
#include "resources/PvrCcz.h"
#include "support/FileTestSupport.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// A PNG made by libpng directly, so that decoding is checked against an independent writer.
std::string straightPng(int w, int h, const std::vector<uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, &out[0], &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

std::string rgbJpeg(int w, int h, bool progressive = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      row[size_t(x) * 3] = uint8_t(x * 8), row[size_t(x) * 3 + 1] = uint8_t(y * 8), row[size_t(x) * 3 + 2] = 128;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  free(buffer);
  return out;
}

Image* fromBytes(const std::string& bytes) {
  return Image::createWithData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "test");
}

}  // namespace

TEST(Image, PngAlphaIsPremultiplied) {
  struct Case {
    uint8_t in[4];
    uint8_t out[4];
  } cases[] = {
      {{200, 100, 50, 255}, {200, 100, 50, 255}}, {{200, 100, 50, 128}, {100, 50, 25, 128}},
      {{255, 255, 255, 1}, {1, 1, 1, 1}},         {{255, 0, 128, 0}, {0, 0, 0, 0}},
      {{10, 250, 3, 51}, {2, 50, 1, 51}},
  };
  std::vector<uint8_t> rgba;
  for (const Case& c : cases) rgba.insert(rgba.end(), c.in, c.in + 4);
  const int n = int(sizeof cases / sizeof cases[0]);
  Image* image = fromBytes(straightPng(n, 1, rgba));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->getWidth(), n);
  ASSERT_EQ(image->getHeight(), 1);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(image->getPixels()[size_t(i) * 4 + k], cases[i].out[k]) << i << "/" << k;
  }
  AutoreleasePool::current().drain();
}

TEST(Image, EmptyDataChunksAreLegal) {
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  std::string png = straightPng(1, 2, rgba);
  // An empty IDAT right after the header chunk (8 + 25 bytes); its CRC is that of the bare type.
  const std::string empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
  Image* image = fromBytes(png.substr(0, 33) + empty + png.substr(33));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getPixels(), rgba);
  AutoreleasePool::current().drain();
}

TEST(Image, RowsStayTopFirst) {
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red on top, blue below
  Image* image = fromBytes(straightPng(1, 2, rgba));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getPixels(), rgba);
  AutoreleasePool::current().drain();
}

TEST(Image, DamagedOrOversizedPicturesAreRefused) {
  std::vector<uint8_t> rgba(16 * 16 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7);
  const std::string png = straightPng(16, 16, rgba);
  ASSERT_NE(fromBytes(png), nullptr);
  std::string oversized = straightPng(1, 1, {1, 2, 3, 4});
  // IHDR width sits at bytes 16..19; stb_image does not check the CRC, our size limit must catch it.
  oversized[16] = 0, oversized[17] = 0, oversized[18] = 0x27, oversized[19] = 0x10;  // 10000 px
  // The first chunk after the header announcing a gigabyte (the fuzzer found stb_image allocating it).
  std::string hugeChunk = png;
  hugeChunk[33] = 0x40, hugeChunk[34] = 0, hugeChunk[35] = 0, hugeChunk[36] = 0;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"huge chunk", hugeChunk},
      {"signature only", png.substr(0, 8)},
      {"header only", png.substr(0, 33)},
      {"half", png.substr(0, png.size() / 2)},
      {"end chunk missing", png.substr(0, png.size() - 12)},
      {"last byte missing", png.substr(0, png.size() - 1)},
      {"oversized", oversized},
      {"text", "hello, not a picture"},
      {"jpeg start only", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11)},
  };
  for (const Case& c : cases) {
    LogCapture logs;
    EXPECT_EQ(fromBytes(c.bytes), nullptr) << c.name;
    EXPECT_EQ(logs.lines().size(), 1u) << c.name;
  }
  AutoreleasePool::current().drain();
}

TEST(Image, SaveToPngRoundTripsEveryPremultipliedValue) {
  // Every valid premultiplied pair (colour <= alpha): x is the alpha, y the colour.
  std::vector<uint8_t> px(256 * 256 * 4, 0);
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c <= a; ++c) {
      uint8_t* p = &px[(size_t(c) * 256 + size_t(a)) * 4];
      p[0] = uint8_t(c), p[1] = uint8_t(a - c), p[2] = uint8_t(c / 2), p[3] = uint8_t(a);
    }
  Image* image = Image::createWithPremultipliedRGBA(256, 256, px);
  ASSERT_NE(image, nullptr);
  TempFolder dir;
  std::string path = dir.file("out.png");
  ASSERT_TRUE(image->saveToPNG(path));
  Image* back = Image::createWithFile(path);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getWidth(), 256);
  ASSERT_EQ(back->getHeight(), 256);
  EXPECT_TRUE(back->getPixels() == px);
  EXPECT_EQ(testing_support::readBytes(path).substr(1, 3), "PNG");
  // Only the picture is left in the folder: the temporary file was renamed into place.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | wc -l) -eq 1").c_str()), 0);
  LogCapture logs;
  EXPECT_FALSE(image->saveToPNG(dir.file("missing-folder/out.png")));
  AutoreleasePool::current().drain();
}

TEST(Image, PvrCczFilesDecodeThroughImage) {
  std::vector<uint8_t> straight = {200, 100, 50, 128, 1, 2, 3, 255};
  std::vector<uint8_t> file = PvrCcz::encode(2, 1, straight, nullptr);
  Image* image = Image::createWithData(file.data(), file.size(), "t.pvr.ccz");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getPixels(), (std::vector<uint8_t>{100, 50, 25, 128, 1, 2, 3, 255}));
  file.resize(file.size() - 3);
  LogCapture logs;
  EXPECT_EQ(Image::createWithData(file.data(), file.size(), "t.pvr.ccz"), nullptr);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("t.pvr.ccz"), std::string::npos);
  AutoreleasePool::current().drain();
}

TEST(Image, RawPixelsMustMatchTheirSize) {
  LogCapture logs;
  EXPECT_EQ(Image::createWithStraightRGBA(2, 2, std::vector<uint8_t>(15)), nullptr);
  EXPECT_EQ(Image::createWithPremultipliedRGBA(0, 0, {}), nullptr);
  EXPECT_EQ(Image::createWithStraightRGBA(9000, 1, std::vector<uint8_t>(36000)), nullptr);
}

TEST(Image, JpegDecodesOpaqueAndTruncatedJpegIsRefused) {
  const std::string jpeg = rgbJpeg(32, 16);
  Image* image = fromBytes(jpeg);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 32);
  EXPECT_EQ(image->getHeight(), 16);
  const auto& px = image->getPixels();
  EXPECT_EQ(px[3], 255);
  EXPECT_NEAR(px[(size_t(15) * 32 + 31) * 4], 31 * 8, 12);      // red grows to the right
  EXPECT_NEAR(px[(size_t(15) * 32 + 31) * 4 + 1], 15 * 8, 12);  // green grows downwards: rows stay top first
  // A Huffman table naming more than 256 symbols (stb_image would write past its table).
  std::string overfull = jpeg;
  size_t dht = overfull.find("\xff\xc4");
  ASSERT_NE(dht, std::string::npos);
  for (size_t k = 0; k < 16; ++k) overfull[dht + 5 + k] = char(0xff);
  // A scan using an AC table that no segment defined (stb_image would decode with unset table memory).
  std::string undefinedTable = jpeg;
  size_t sos = undefinedTable.find("\xff\xda");
  ASSERT_NE(sos, std::string::npos);
  undefinedTable[sos + 6] = char((undefinedTable[sos + 6] & 0xf0) | 3);
  // The same in a baseline scan that claims to end at the DC coefficient: it still decodes them all.
  std::string dcOnly = undefinedTable;
  dcOnly[sos + 6 + 2 * size_t(uint8_t(dcOnly[sos + 4]))] = 0;
  // A frame whose quantization tables never came (the segment renamed to a comment).
  std::string noQuantizers = jpeg;
  for (size_t at = noQuantizers.find("\xff\xdb"); at != std::string::npos; at = noQuantizers.find("\xff\xdb"))
    noQuantizers[at + 1] = char(0xfe);
  std::string cases[] = {
      jpeg.substr(0, jpeg.size() / 3), jpeg.substr(0, jpeg.size() - 2), overfull, undefinedTable, dcOnly, noQuantizers};
  for (const std::string& bad : cases) {
    LogCapture logs;
    EXPECT_EQ(fromBytes(bad), nullptr) << bad.size();
    EXPECT_EQ(logs.lines().size(), 1u) << bad.size();
  }
  // A progressive picture names the tables it needs scan by scan; it decodes.
  Image* progressive = fromBytes(rgbJpeg(32, 16, true));
  ASSERT_NE(progressive, nullptr);
  EXPECT_NEAR(progressive->getPixels()[(size_t(15) * 32 + 31) * 4], 31 * 8, 12);
  AutoreleasePool::current().drain();
}
