// The .pvr.ccz container: files from our own writer decode back, plain and enciphered; damage fails cleanly.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/PvrCcz.h"
#include "support/FileTestSupport.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

// Encodes generated pixels into .pvr.ccz bytes, checks the header fields and decodes them back,
// then hands the decoder wrong keys, damaged bytes and PVR headers that contradict their pixels.
// The writer takes its key as an argument, while decode uses the one stored by PvrCcz::setKey.
// That stored key is shared by all tests in the process, so a test that reads an enciphered file
// sets it first and the fixture clears it afterwards.
const uint32_t kKey[4] = {0x12345678u, 0x9abcdef0u, 0x0badf00du, 0xfeedface};
// Differs from kKey in a single bit of the last word, so the wrong-key case is as near a miss as
// possible.
const uint32_t kOtherKey[4] = {0x12345678u, 0x9abcdef0u, 0x0badf00du, 0xfeedfacf};

std::vector<uint8_t> pattern(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  // The shift keeps the rows from repeating: i * 37 alone starts over every 256 bytes, but byte 0
  // is 0 while byte 256 is 8.
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 + (i >> 5));
  return px;
}

struct KeyReset : ::testing::Test {
  // Runs after a failed assertion as well, so a key set by one test cannot leak into the next.
  void TearDown() override { PvrCcz::clearKey(); }
};

}  // namespace

using PvrCczTest = KeyReset;

TEST_F(PvrCczTest, OwnFilesDecodePlainAndEnciphered) {
  struct Case {
    const char* name;
    int w, h;
    const uint32_t* key;
  } cases[] = {{"plain 1x1", 1, 1, nullptr},
               {"plain 7x3", 7, 3, nullptr},
               {"enciphered 5x9", 5, 9, kKey},
               {"enciphered 64x2", 64, 2, kKey}};
  // Set before the plain cases too, which shows that a stored key does not get in the way of files
  // that are not enciphered.
  PvrCcz::setKey(kKey);
  for (const Case& c : cases) {
    std::vector<uint8_t> px = pattern(c.w, c.h);
    std::vector<uint8_t> file = PvrCcz::encode(c.w, c.h, px, c.key);
    ASSERT_GE(file.size(), 16u) << c.name;
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), c.key ? "CCZp" : "CCZ!") << c.name;
    // The eight bytes after the signature are fixed: compression type 0 and version 2, each in two
    // bytes with the high one first, then four zero bytes.
    const uint8_t header[12] = {0, 0, 0, 2, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(file.data() + 4, header, 8), 0) << c.name;
    // The length is big-endian. The top byte is widened first because a value of 0x80 or more
    // shifted by 24 would not fit in an int.
    uint32_t announced = (uint32_t(file[12]) << 24) | (file[13] << 16) | (file[14] << 8) | file[15];
    // The announced length is that of the unpacked PVR, its 52-byte header plus four bytes per
    // pixel: 136 for the 7x3 picture.
    EXPECT_EQ(announced, 52u + px.size()) << c.name;
    EXPECT_TRUE(PvrCcz::isPvrCcz(file.data(), file.size()));
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(PvrCcz::decode(file.data(), file.size(), &w, &h, &back)) << c.name;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(back, px) << c.name;
  }
}

TEST_F(PvrCczTest, EncipheringHidesTheZlibStream) {
  std::vector<uint8_t> px = pattern(8, 8);
  std::vector<uint8_t> plain = PvrCcz::encode(8, 8, px, nullptr);
  std::vector<uint8_t> secret = PvrCcz::encode(8, 8, px, kKey);
  ASSERT_EQ(plain.size(), secret.size());
  // The comparison starts after the 16 header bytes, since the signatures differ in any case and
  // would hide an unchanged body.
  EXPECT_NE(std::vector<uint8_t>(plain.begin() + 16, plain.end()),
            std::vector<uint8_t>(secret.begin() + 16, secret.end()));
  EXPECT_EQ(plain[16], 0x78);  // a zlib header, visible only in the plain file
}

TEST_F(PvrCczTest, WrongMissingOrZeroKeyFails) {
  std::vector<uint8_t> px = pattern(16, 16);
  std::vector<uint8_t> file = PvrCcz::encode(16, 16, px, kKey);
  const uint32_t zero[4] = {0, 0, 0, 0};
  struct Case {
    const char* name;
    const uint32_t* key;
  } cases[] = {{"no key", nullptr}, {"wrong key", kOtherKey}, {"zero key", zero}};
  for (const Case& c : cases) {
    PvrCcz::clearKey();
    // The capture starts before setKey, so a message from either setKey or decode meets the check
    // below.
    LogCapture logs;
    if (c.key) PvrCcz::setKey(c.key);
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    EXPECT_FALSE(PvrCcz::decode(file.data(), file.size(), &w, &h, &back)) << c.name;
    EXPECT_FALSE(logs.lines().empty()) << c.name;
  }
  LogCapture logs;
  EXPECT_TRUE(PvrCcz::encode(2, 2, pattern(2, 2), zero).empty());
  // An empty result is how encode reports failure. Here 24 bytes of pixels are offered for a 2x2
  // picture that needs 16.
  EXPECT_TRUE(PvrCcz::encode(2, 2, pattern(2, 3), nullptr).empty());
  // The pixels match the size in this call, so the width of 8193 is what gets refused.
  EXPECT_TRUE(PvrCcz::encode(8193, 1, pattern(8193, 1), nullptr).empty());
}

TEST_F(PvrCczTest, DamagedFilesFailCleanly) {
  PvrCcz::setKey(kKey);
  std::vector<uint8_t> px = pattern(9, 9);
  // The cast gives both list elements one type; a bare nullptr beside kKey would not deduce.
  for (const uint32_t* key : {static_cast<const uint32_t*>(nullptr), kKey}) {
    const std::vector<uint8_t> file = PvrCcz::encode(9, 9, px, key);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
    // The cuts fall at the edges of the format: nothing, inside the signature, one byte short of
    // the header, the header alone, one byte of body, half, and all but the last byte.
    for (size_t cut : {size_t(0), size_t(3), size_t(15), size_t(16), size_t(17), file.size() / 2, file.size() - 1}) {
      damaged.push_back({"cut at " + std::to_string(cut), std::vector<uint8_t>(file.begin(), file.begin() + cut)});
    }
    auto patched = [&](const char* name, size_t at, uint8_t value) {
      // Each patch works on its own copy, so a damaged file has exactly one changed byte.
      std::vector<uint8_t> f = file;
      f[at] = value;
      damaged.push_back({name, f});
    };
    patched("compression type", 5, 1);
    patched("version", 7, 3);
    // A 9x9 picture unpacks to 52 + 324 = 376 bytes, 0x178, so changing the low byte by one
    // announces 375 or 377 without a carry.
    patched("length one smaller", 15, uint8_t(file[15] - 1));
    patched("length one larger", 15, uint8_t(file[15] + 1));
    patched("length huge", 12, 0x7f);
    patched("flipped data", file.size() / 2, uint8_t(file[file.size() / 2] ^ 0x55));
    for (const auto& d : damaged) {
      LogCapture logs;
      int w = -1, h = -1;
      std::vector<uint8_t> back;
      EXPECT_FALSE(PvrCcz::decode(d.second.data(), d.second.size(), &w, &h, &back)) << d.first;
      EXPECT_FALSE(logs.lines().empty()) << d.first;
    }
  }
  EXPECT_FALSE(PvrCcz::decode(nullptr, 0, nullptr, nullptr, nullptr));
}

TEST_F(PvrCczTest, PvrHeaderMustMatchItsPixels) {
  // An uncompressed PVR: 52-byte little-endian header, then the rows.
  auto pvr = [](uint32_t w, uint32_t h, uint32_t format, uint32_t dataLength, size_t pixelBytes) {
    std::vector<uint8_t> f;
    // Height comes before width here, the reverse of the parameters. The zero next to last holds
    // the place of the tag copied to offset 44 below.
    const uint32_t fields[13] = {52, h, w, 0, format, dataLength, 32, 0xff, 0xff00, 0xff0000, 0xff000000u, 0, 1};
    for (uint32_t v : fields)
      for (int s = 0; s < 32; s += 8) f.push_back(uint8_t(v >> s));
    std::memcpy(f.data() + 44, "PVR!", 4);
    // The real number of pixel bytes is separate from the announced dataLength, so a case can make
    // the two disagree.
    f.resize(f.size() + pixelBytes, 0x80);
    return f;
  };
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  std::vector<uint8_t> good = pvr(3, 2, 0x12, 24, 24);
  EXPECT_TRUE(PvrCcz::decodePvr(good.data(), good.size(), &w, &h, &back));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Several cases are consistent apart from one fault. For the overflow, 0x80000000 * 2 * 4 is 2
  // to the power 34, which is 0 in 32 bits and would agree with the announced length of 0.
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {{"length mismatch", pvr(3, 2, 0x12, 20, 24)},   {"pixels missing", pvr(3, 2, 0x12, 24, 23)},
               {"other format", pvr(3, 2, 0x10, 24, 24)},      {"zero width", pvr(0, 2, 0x12, 0, 0)},
               {"too wide", pvr(9000, 1, 0x12, 36000, 36000)}, {"overflowing size", pvr(0x80000000u, 2, 0x12, 0, 0)}};
  for (const Case& c : cases) {
    LogCapture logs;
    EXPECT_FALSE(PvrCcz::decodePvr(c.file.data(), c.file.size(), &w, &h, &back)) << c.name;
  }
}
