// FontFace: the metrics FreeType's hinted text gave the same fonts (so layouts stay where they were),
// glyph coverage by font, a whole line inside its picture, synthetic bold and oblique, and a file that
// is no font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8.h"
#include "nodes/FontFace.h"

using engine::FontFace;

namespace {

const std::string kLatin = "Resources/Fonts/LiberationSans-Regular.ttf";
const std::string kChinese = "Resources/Fonts/wqy-microhei-subset.ttf";

// Ink in a row of a coverage picture.
int rowInk(const std::vector<uint8_t>& c, int w, int y) {
  int ink = 0;
  for (int x = 0; x < w; ++x) ink += c[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  return ink;
}

}  // namespace

TEST(FontFace, MeasuresLikeTheDesktopsText) {
  std::unique_ptr<FontFace> font = FontFace::open(kLatin, 30);
  ASSERT_TRUE(font);
  // FreeType gives this font at 30 a line skip of 35 and "Best Score" 147 pixels wide.
  EXPECT_EQ(font->lineSkip(), 35);
  EXPECT_EQ(font->width("Best Score"), 147);
  EXPECT_GT(font->width("WW"), font->width("ii"));
  EXPECT_EQ(font->width(""), 0);
  EXPECT_TRUE(font->hasGlyph('A'));
  EXPECT_FALSE(font->hasGlyph(0x5173));  // 关: only the Chinese font has it
  std::unique_ptr<FontFace> chinese = FontFace::open(kChinese, 30);
  ASSERT_TRUE(chinese);
  EXPECT_TRUE(chinese->hasGlyph(0x5173));
  EXPECT_GT(chinese->width("\xE5\x85\xB3\xE5\x8D\xA1"), 50);  // 关卡: two wide characters
}

TEST(FontFace, ALineIsDrawnWholeInsideItsPicture) {
  std::unique_ptr<FontFace> font = FontFace::open(kLatin, 30);
  ASSERT_TRUE(font);
  std::vector<uint8_t> coverage;
  int w = 0, h = 0;
  ASSERT_TRUE(font->renderLine("Hgjy", &coverage, &w, &h));
  EXPECT_EQ(w, font->width("Hgjy"));
  EXPECT_EQ(h, font->lineSkip());
  // The baseline where FreeType put it: the H's top in row 6 (the first inked row), the top rows blank.
  int firstInked = 0;
  while (firstInked < h && rowInk(coverage, w, firstInked) == 0) ++firstInked;
  EXPECT_NEAR(firstInked, 6, 1);
  EXPECT_GT(rowInk(coverage, w, h / 2), 4 * 255);
  int inkBelowBaseline = 0;
  for (int y = h * 3 / 4; y < h; ++y) inkBelowBaseline += rowInk(coverage, w, y);
  EXPECT_GT(inkBelowBaseline, 255) << "the descenders of g, j and y";
  EXPECT_FALSE(font->renderLine("", &coverage, &w, &h));
}

TEST(FontFace, AFileThatIsNoFontIsRefused) {
  EXPECT_FALSE(FontFace::open("Resources/Config/fizzlet.cfg", 30));
  EXPECT_FALSE(FontFace::open("Resources/Fonts/no-such-font.ttf", 30));
}

namespace {

struct Ink {
  long total = 0;
  double lean = 0;  // how far right the upper half's ink lies of the lower half's, in pixels
};

Ink inkOf(const FontFace& font, const std::string& text) {
  std::vector<uint8_t> c;
  int w = 0, h = 0;
  Ink ink;
  if (!font.renderLine(text, &c, &w, &h)) return ink;
  double sumX[2] = {0, 0}, sum[2] = {0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = c[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      ink.total += a;
      sumX[y >= h / 2] += a * x;
      sum[y >= h / 2] += a;
    }
  if (sum[0] > 0 && sum[1] > 0) ink.lean = sumX[0] / sum[0] - sumX[1] / sum[1];
  return ink;
}

}  // namespace

// The CJK font has no bold or oblique faces: ours thicken and lean its strokes, as FreeType's did (its
// widths and weights are the reference), and every character of the game's Chinese texts is drawn.
TEST(FontFace, ChineseIsEmboldenedAndSlantedWhereTheStyleAsks) {
  const std::string text = "\xE7\xAC\xAC 12 \xE5\x85\xB3";  // 第 12 关
  const struct {
    int style;
    int width;              // FreeType's at 30 pixels
    double inkMin, inkMax;  // against the upright regular text
    bool leans;
  } cases[] = {
      {FontFace::kNormal, 110, 1.0, 1.0, false},
      {FontFace::kBold, 112, 1.6, 1.95, false},
      {FontFace::kItalic, 116, 0.97, 1.03, true},
      {FontFace::kBold | FontFace::kItalic, 119, 1.6, 1.95, true},
  };
  std::unique_ptr<FontFace> regular = FontFace::open(kChinese, 30);
  ASSERT_TRUE(regular);
  const Ink upright = inkOf(*regular, text);
  ASSERT_GT(upright.total, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    std::unique_ptr<FontFace> font = FontFace::open(kChinese, 30, c.style);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineSkip(), 36);
    EXPECT_NEAR(font->width(text), c.width, 1);
    const Ink ink = inkOf(*font, text);
    EXPECT_GE(ink.total, static_cast<long>(c.inkMin * static_cast<double>(upright.total)));
    EXPECT_LE(ink.total, static_cast<long>(c.inkMax * static_cast<double>(upright.total)));
    // Against the same style upright: half the line's height at 0.207 pixels a pixel puts the top
    // half's ink about 3.7 pixels further right.
    if (c.leans) {
      std::unique_ptr<FontFace> straight = FontFace::open(kChinese, 30, c.style & ~FontFace::kItalic);
      ASSERT_TRUE(straight);
      EXPECT_GT(ink.lean - inkOf(*straight, text).lean, 2.5);
    }
  }
  // Every character drawn: a missing glyph would leave its cell of the line blank.
  const char* characters[] = {"\xE7\xAC\xAC", "\xE5\x85\xB3", "\xE7\x8C\xAB", "\xE5\x88\x86", "\xE9\xB1\xBC"};
  for (const char* ch : characters) {
    SCOPED_TRACE(ch);
    size_t i = 0;
    EXPECT_TRUE(regular->hasGlyph(engine::decodeUtf8(ch, i)));
    EXPECT_GT(inkOf(*regular, ch).total, 20 * 255);
  }
}
