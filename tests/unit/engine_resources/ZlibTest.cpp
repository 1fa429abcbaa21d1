// Zlib: zlib and gzip streams made by the system's zlib inflate to exactly their bytes through stb's
// inflater; damaged, cut or oversized streams are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/Zlib.h"
#include "support/Deflated.h"

using engine::Zlib;

namespace {

std::vector<unsigned char> sample() {
  std::vector<unsigned char> data;
  for (int i = 0; i < 100000; ++i) data.push_back(static_cast<unsigned char>((i * 7) ^ (i >> 5)));
  return data;
}

}  // namespace

TEST(Zlib, StreamsOfBothKindsInflateToTheirBytes) {
  const std::vector<unsigned char> data = sample();
  for (int bits : {15, 31}) {
    SCOPED_TRACE(bits);
    const std::vector<unsigned char> stream = deflated(data, bits);
    ASSERT_TRUE(Zlib::looksLikeGzipOrZlib(stream.data(), stream.size()));
    std::vector<unsigned char> out;
    ASSERT_TRUE(Zlib::inflateGzipOrZlib(stream.data(), stream.size(), 1u << 20, &out));
    EXPECT_EQ(out, data);
  }
  std::vector<unsigned char> out;
  const std::vector<unsigned char> z = deflated(data, 15);
  ASSERT_TRUE(Zlib::inflateExactly(z.data(), z.size(), data.size(), &out));
  EXPECT_EQ(out, data);
}

TEST(Zlib, DamagedCutOrOversizedStreamsAreRefused) {
  const std::vector<unsigned char> data = sample();
  const std::vector<unsigned char> z = deflated(data, 15), gz = deflated(data, 31);
  std::vector<unsigned char> out;
  // The exact length must match: one byte short or long of the stream's own is refused.
  EXPECT_FALSE(Zlib::inflateExactly(z.data(), z.size(), data.size() - 1, &out));
  EXPECT_FALSE(Zlib::inflateExactly(z.data(), z.size(), data.size() + 1, &out));
  // A flipped byte in the data or in the checksum, and a cut stream.
  for (const std::vector<unsigned char>* stream : {&z, &gz}) {
    std::vector<unsigned char> flipped = *stream;
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_FALSE(Zlib::inflateGzipOrZlib(flipped.data(), flipped.size(), 1u << 20, &out));
    std::vector<unsigned char> badSum = *stream;
    badSum[badSum.size() - (stream == &gz ? 8 : 1)] ^= 1;
    EXPECT_FALSE(Zlib::inflateGzipOrZlib(badSum.data(), badSum.size(), 1u << 20, &out));
    EXPECT_FALSE(Zlib::inflateGzipOrZlib(stream->data(), stream->size() / 2, 1u << 20, &out));
    // More than the limit, however small the stream.
    EXPECT_FALSE(Zlib::inflateGzipOrZlib(stream->data(), stream->size(), data.size() - 1, &out));
    EXPECT_TRUE(out.empty() || out.size() < data.size());
  }
  std::vector<unsigned char> badSum = z;
  badSum.back() ^= 1;
  EXPECT_FALSE(Zlib::inflateExactly(badSum.data(), badSum.size(), data.size(), &out));
  const unsigned char text[] = "not a stream at all";
  EXPECT_FALSE(Zlib::looksLikeGzipOrZlib(text, sizeof text));
  EXPECT_FALSE(Zlib::inflateGzipOrZlib(text, sizeof text, 1u << 20, &out));
}

TEST(Zlib, DeflateMakesAStreamThatInflatesBack) {
  const std::vector<unsigned char> data = sample();
  const std::vector<unsigned char> stream = Zlib::deflate(data.data(), data.size());
  ASSERT_FALSE(stream.empty());
  EXPECT_LT(stream.size(), data.size());
  std::vector<unsigned char> out;
  ASSERT_TRUE(Zlib::inflateExactly(stream.data(), stream.size(), data.size(), &out));
  EXPECT_EQ(out, data);
}
