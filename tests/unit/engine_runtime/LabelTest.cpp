// Text labels: real measurement, wrapping in a box, alignment, font fallbacks, rendering.
#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "nodes/Label.h"
#include "nodes/TextRasterizer.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"

using namespace engine;
using runtime_test::RuntimeTest;

using LabelTest = RuntimeTest;

// Checks labels from three sides: the size and line count a label reports, the lines and font
// files the shared TextRasterizer chooses, and the pixels and quads that a frame produces.
// Expected sizes are mostly taken from other labels measured in the same test, so few checks
// depend on a font's exact metrics. In these calls a box width or height of 0 leaves that side
// free. Labels reach the recording renderer only after being added to a running scene and followed
// by frame().
TEST_F(LabelTest, MeasuredWidthGrowsWithTheTextAndTheFontSize) {
  Label* label = Label::create("1", "Arial", 20);
  const float one = label->getContentSize().width;
  EXPECT_GT(one, 0);
  EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
  label->setString("111");
  const float three = label->getContentSize().width;
  // Three equal digits should measure about three times one; 2.5 leaves room for rounding. The
  // step from 20 to 40 below is given the same slack, 1.8 instead of 2.
  EXPECT_GT(three, 2.5f * one);
  label->setFontSize(40);
  EXPECT_GT(label->getContentSize().width, 1.8f * three);
  EXPECT_GT(label->getContentSize().height, 40 * 0.9f);
  label->setString("");
  // Empty text has no height either, not that of one blank line.
  EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(LabelTest, TextWiderThanItsBoxWrapsIntoLinesOfTheBoxWidth) {
  Label* single = Label::create("hello world", "Arial", 20);
  const Size line = single->getContentSize();
  // The box holds "hello world" with 2 to spare, so rounding cannot push "world" down; the third
  // word makes the second line. The label then reports the box's width, and with height 0 it grows
  // to the height of its lines.
  Label* wrapped = Label::create("hello world hello", "Arial", 20, Size(line.width + 2, 0), TextHAlignment::Center);
  EXPECT_EQ(wrapped->getLineCount(), 2u);
  EXPECT_FLOAT_EQ(wrapped->getContentSize().width, line.width + 2);
  EXPECT_FLOAT_EQ(wrapped->getContentSize().height, 2 * line.height);

  // Explicit newlines, and a fixed box that keeps its size.
  Label* boxed = Label::create("a\nb\nc", "Arial", 20, Size(300, 140), TextHAlignment::Left, TextVAlignment::Center);
  EXPECT_EQ(boxed->getLineCount(), 3u);
  EXPECT_EQ(boxed->getContentSize(), Size(300, 140));

  // Chinese text breaks between characters.
  Label* chinese = Label::create("消除个猫猫可得分", "Arial", 20);
  // This width sets the box below, so a zero would spoil the wrapping check as well.
  ASSERT_GT(chinese->getContentSize().width, 0) << "the CJK fallback font measures Chinese text";
  // Eight characters of about equal width in a box of 0.6 * 8 = 4.8 of them: four fit on a line,
  // which gives two lines.
  Label* chineseWrapped = Label::create("消除个猫猫可得分", "Arial", 20,
                                        Size(chinese->getContentSize().width * 0.6f, 0), TextHAlignment::Left);
  EXPECT_EQ(chineseWrapped->getLineCount(), 2u);

  // Closing punctuation never starts a line: a box that ends just before it carries the
  // character before it along to the next line.
  TextRasterizer& text = TextRasterizer::shared();
  const struct {
    const char* text;
    const char* fits;  // the box is exactly this wide
    const char* head;  // the first line
    const char* next;  // the second line starts with this
  } cases[] = {
      {"闯关失败。是否继续", "闯关失败", "闯关失", "败。"},
      {"消除猫猫，可得分", "消除猫猫", "消除猫", "猫，"},
      {"好评吧！非常感谢", "好评吧", "好评", "吧！"},
  };
  for (const auto& c : cases) {
    TextRasterizer::Layout fits;
    // Measured without a box, so fits.width is the exact width of the text before the punctuation
    // mark. In the first case four characters fit and the mark does not; the fourth moves down
    // with it, leaving three on the first line.
    ASSERT_TRUE(text.layout(c.fits, "Arial", 20, 0, 0, &fits));
    TextRasterizer::Layout wrapped;
    ASSERT_TRUE(text.layout(c.text, "Arial", 20, fits.width, 0, &wrapped));
    ASSERT_GE(wrapped.lines.size(), 2u) << c.text;
    EXPECT_EQ(wrapped.lines[0], c.head) << c.text;
    // rfind from position 0 tests for a prefix: the rest of the second line, and further lines,
    // are left open.
    EXPECT_EQ(wrapped.lines[1].rfind(c.next, 0), 0u) << c.text << ": " << wrapped.lines[1];
  }
}

TEST_F(LabelTest, ShrinkingToItsBoxLowersTheFontOnlyWhileTheLinesOverflow) {
  Label* line = Label::create("word", "Arial", 20);
  const float lineHeight = line->getContentSize().height;
  const std::string text = "many words that wrap into several lines in a narrow box";
  const struct {
    float boxLines, minSize;
    // With room for 20 lines the size stays 20. Three lines force it down, and half a line cannot
    // be met even at the minimum of 18.
    bool shrinks;
  } cases[] = {{20, 10, false}, {3, 10, true}, {0.5f, 18, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boxLines);
    const Size box(120, lineHeight * c.boxLines);
    Label* label = Label::create(text, "Arial", 20, box, TextHAlignment::Center, TextVAlignment::Center);
    label->shrinkToFitBox(c.minSize);
    EXPECT_NEAR(label->getContentSize().height, box.height, 1) << "the box keeps its size";
    EXPECT_EQ(label->getFontSize() < 20, c.shrinks);
    EXPECT_GE(label->getFontSize(), c.minSize);
    // The label itself reports the box's height whatever its text needs, so the same text is laid
    // out again with free height to learn how tall it is.
    Label* fitted = Label::create(text, "Arial", label->getFontSize(), Size(box.width, 0), TextHAlignment::Center);
    // At the minimum size the text may still overflow, as in the half-line box, so fitting is
    // required only above it.
    if (label->getFontSize() > c.minSize) {
      EXPECT_LE(fitted->getContentSize().height, box.height);
    }
  }
}

TEST_F(LabelTest, FontNamesMapToBundledOrSystemFonts) {
  TextRasterizer& text = TextRasterizer::shared();
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Arial", "LiberationSans-Regular.ttf"},
      {"Helvetica", "LiberationSans-Regular.ttf"},
      {"Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"},
      {"Helvetica-Oblique", "LiberationSans-Italic.ttf"},
      {"Normal/missing-font.ttf", "LiberationSans-Regular.ttf"},
      {"NoSuchFont", "LiberationSans-Regular.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = text.fontPathFor(c.name);
    // Keeps the subtraction below from wrapping round when the path is shorter than the file name.
    ASSERT_GE(path.size(), std::string(c.file).size());
    EXPECT_EQ(path.substr(path.size() - std::string(c.file).size()), c.file);
  }
  // This part of the path marks the CJK font; the check on Latin text in the style test looks for
  // it too.
  EXPECT_NE(text.fallbackFontPath().find("wqy"), std::string::npos);
  Label* oblique = Label::create("Stage 1", "Helvetica-Oblique", 26);
  Label* plain = Label::create("Stage 1", "Helvetica", 26);
  EXPECT_GT(oblique->getContentSize().width, 0);
  EXPECT_GT(plain->getContentSize().width, 0);
}

// Total ink of a text drawn with a font name.
long inkOf(const std::string& text, const std::string& fontName) {
  Image* image = TextRasterizer::shared().render(text, fontName, 30, 0, 0, TextHAlignment::Left, TextVAlignment::Top);
  if (!image) return 0;
  long ink = 0;
  // Every fourth byte from index 3 is a pixel's alpha. The glyphs are white on transparent, so the
  // sum of alphas measures how much is covered.
  for (size_t i = 3; i < image->getPixels().size(); i += 4) ink += image->getPixels()[i];
  // The image is autoreleased: the frame's pool frees it (releasing it here too freed it twice).
  return ink;
}

TEST_F(LabelTest, ChineseTextIsBoldAndObliqueWhereTheLatinFontIs) {
  const struct {
    const char* name;
    // Bold adds 1 and oblique adds 2, so both give 3. A name with neither word, such as a font
    // file's path, gives 0.
    int style;
  } styles[] = {{"Arial", 0},
                {"Helvetica-Bold", 1},
                {"Helvetica-Oblique", 2},
                {"Helvetica-BoldOblique", 3},
                {"Arial-BoldItalicMT", 3},
                {"Normal/x.ttf", 0}};
  for (const auto& c : styles) EXPECT_EQ(TextRasterizer::fallbackStyleFor(c.name), c.style) << c.name;

  // The CJK font has no bold face: the bold text is emboldened, so it carries clearly more ink.
  const std::string stage = "第 12 关";
  const long regular = inkOf(stage, "Arial"), bold = inkOf(stage, "Helvetica-Bold");
  ASSERT_GT(regular, 0);
  // At least a fifth more ink. Multiplying first matters: 6 / 5 on its own would be 1 in integers.
  EXPECT_GT(bold, regular * 6 / 5);
  // Oblique leans the same strokes over: about the same ink, a different picture.
  const long oblique = inkOf(stage, "Helvetica-Oblique");
  EXPECT_NEAR(static_cast<double>(oblique), static_cast<double>(regular), regular * 0.1);
  // Latin text keeps the Latin font's own faces.
  EXPECT_EQ(TextRasterizer::shared().fontFileFor("STAGE 12", "Helvetica-BoldOblique", 30).find("wqy"),
            std::string::npos);
}

TEST_F(LabelTest, RendersWhiteOnTransparentTintedByTheNodeColourWhenDrawn) {
  Scene* scene = runScene();
  Label* label = Label::create("Go", "Arial", 30, Size(100, 50), TextHAlignment::Right, TextVAlignment::Bottom);
  label->setColor(Color3B(255, 0, 0));
  scene->addChild(label);
  frame();
  ASSERT_EQ(renderer_->entries.size(), 1u);
  // The red tint sits in the quad's vertex colours; the texture's own pixels stay white, as
  // checked below.
  EXPECT_EQ(renderer_->entries[0].quad.bl.color.g, 0);
  Texture2D* texture = label->getTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 100);
  EXPECT_EQ(texture->getPixelsHigh(), 50);
  const std::vector<uint8_t>& px = texture->getImage()->getPixels();
  size_t inked = 0, leftInk = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    EXPECT_EQ(px[i], px[i + 3]) << "premultiplied white";
    // Counts the well covered pixels and leaves out the faint edges of the glyphs.
    if (px[i + 3] > 128) {
      ++inked;
      // i / 4 is the pixel and % 100 its column in the 100 wide texture: byte 15960 is pixel 3990,
      // column 90, outside the left 40.
      if ((i / 4) % 100 < 40) ++leftInk;
    }
  }
  EXPECT_GT(inked, 20u);
  EXPECT_EQ(leftInk, 0u) << "right-aligned text leaves the left of the box empty";

  // A changed text is rendered again on the next draw.
  label->setString("Go Go");
  frame();
  size_t inkedAfter = 0;
  for (size_t i = 3; i < label->getTexture()->getImage()->getPixels().size(); i += 4)
    if (label->getTexture()->getImage()->getPixels()[i] > 128) ++inkedAfter;
  // Twice the letters should give about twice the ink; half as much again already proves that the
  // new text was drawn.
  EXPECT_GT(inkedAfter, inked * 3 / 2);
}

TEST_F(LabelTest, BrokenAndOversizedTextStillGivesAUsableLabel) {
  Scene* scene = runScene();
  // 0xff and 0xfe never occur in UTF-8, and 0xe4 0xb8 starts a three-byte character that is cut
  // short. The length 13 covers these 12 bytes and the literal's closing zero.
  const std::string broken = std::string("ok \xff\xfe end \xe4\xb8", 13);
  Label* label = Label::create(broken, "Arial", 20);
  EXPECT_GT(label->getContentSize().width, 0);
  Label* huge = Label::create(std::string(5000, 'W'), "Arial", 30);
  EXPECT_GT(huge->getContentSize().width, 4096);
  Label* noSize = Label::create("x", "Arial", -3);
  EXPECT_GT(noSize->getContentSize().width, 0);
  scene->addChild(label);
  scene->addChild(huge);
  scene->addChild(noSize);
  frame();
  ASSERT_NE(huge->getTexture(), nullptr);
  // The texture stops at 4096 pixels, while the content size above keeps the full measured width.
  EXPECT_EQ(huge->getTexture()->getPixelsWide(), 4096);
  EXPECT_EQ(renderer_->entries.size(), 3u);
}
