// The one text formatter: any length comes out whole, on both sides of its stack buffer, and an
// encoding error says so instead of giving half a text.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/TextFormat.h"

using engine::formatText;

TEST(TextFormat, LengthsAroundTheShortBufferComeOutWhole) {
  for (size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 5000u}) {
    const std::string body(length, 'x');
    EXPECT_EQ(formatText("%s", body.c_str()), body) << length;
    EXPECT_EQ(formatText("<%s|%d>", body.c_str(), -7), "<" + body + "|-7>") << length;
  }
}

namespace {
std::string viaV(bool* ok, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = engine::formatTextV(format, args, ok);
  va_end(args);
  return text;
}
}  // namespace

TEST(TextFormat, AnEncodingErrorIsReportedAndGivesNothing) {
  bool ok = false;
  EXPECT_EQ(viaV(&ok, "%d cats", 3), "3 cats");
  EXPECT_TRUE(ok);
  // A lone surrogate has no multibyte form in any locale.
  const wchar_t lone[] = {static_cast<wchar_t>(0xD800), 0};
  EXPECT_EQ(viaV(&ok, "a%lsb", lone), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(viaV(&ok, nullptr), "");
  EXPECT_FALSE(ok);
}
