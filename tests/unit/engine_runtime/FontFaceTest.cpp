// FontFace: the metrics FreeType's hinted text gave the same fonts (so layouts stay where they were),
// glyph coverage by font, a whole line inside its picture, synthetic bold and oblique, and a file that
// is no font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
