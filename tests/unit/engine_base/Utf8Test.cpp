// The one UTF-8 decoder under both rules: what each kind of malformed byte decodes to and how far it
// moves, and the encoder's round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8.h"

using engine::decodeUtf8;
using engine::Utf8Rule;

namespace {

// Decodes whole strings into lists of code points and compares them under both rules, then encodes
// single code points and reads them back. The loop here has no step of its own: decodeUtf8 must
// move i forward on each call, for a bad byte too, or it would never end.
std::vector<uint32_t> decodeAll(const std::string& s, Utf8Rule rule) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(decodeUtf8(s, i, rule));
  return out;
}

constexpr uint32_t R = engine::kUtf8Replacement;

}  // namespace

TEST(Utf8, EachMalformedByteDecodesAloneUnderItsRule) {
  struct Case {
    const char* what;
    std::string bytes;
    // wellFormed checks only the shape of a sequence, so the overlong c0 af gives 0x2F and f4 90
    // 80 80 gives 0x110000. scalarValues also refuses such values, and then each byte of the
    // sequence yields its own R.
    std::vector<uint32_t> wellFormed;
    std::vector<uint32_t> scalarValues;
  } cases[] = {
      {"ascii", "a1", {'a', '1'}, {'a', '1'}},
      {"two, three and four bytes",
       "\xc2\xa5\xe5\x85\xb3\xf0\x9f\x90\xb1",
       {0xA5, 0x5173, 0x1F431},
       {0xA5, 0x5173, 0x1F431}},
      {"a stray continuation byte", "\x85x", {R, 'x'}, {R, 'x'}},
      {"a lead without its continuation", "\xe5x\xb3", {R, 'x', R}, {R, 'x', R}},
      {"a sequence cut at the end", "a\xe5\x85", {'a', R, R}, {'a', R, R}},
      {"bytes that never start a sequence", "\xff\xfe", {R, R}, {R, R}},
      {"an overlong form", "\xc0\xaf", {0x2F}, {R, R}},
      {"a surrogate", "\xed\xa0\x80", {0xD800}, {R, R, R}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {0x110000}, {R, R, R, R}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(c.bytes, Utf8Rule::kWellFormed), c.wellFormed) << c.what;
    EXPECT_EQ(decodeAll(c.bytes, Utf8Rule::kScalarValues), c.scalarValues) << c.what;
  }
}

TEST(Utf8, EncodingRoundTripsEveryLength) {
  // The values sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
  // and 0x10000.
  for (uint32_t cp : {0x24u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0x5173u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string text;
    engine::appendUtf8(text, cp);
    size_t i = 0;
    EXPECT_EQ(decodeUtf8(text, i, Utf8Rule::kScalarValues), cp);
    EXPECT_EQ(i, text.size());
  }
}
