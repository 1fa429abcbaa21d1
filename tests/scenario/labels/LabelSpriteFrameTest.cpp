// Picture-character labels: layout by line and character, tags, reuse of hidden sprites, colour and opacity.
#include <map>
#include <string>
#include <vector>

#include "LabelSpriteFrame.h"
#include "LabelsFixture.h"
#include "actions/IntervalActions.h"
#include "nodes/Node.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace labels_test {
namespace {

// Checks picture-character labels against four small frames whose differing sizes make layout sums
// traceable by hand. The fixture creates one label and then registers the frames on that label's
// own texture, so the texts set afterwards can find them by prefix. Tests set texts, offsets,
// scales or colours and read back the child sprites by tag. Cases that need a fresh label or a
// parent create their own label from a prefix and sheet. Just one test steps the frame loop; the
// others read results straight after the setters.
class LabelSpriteFrameTest : public LabelsFixture {
 protected:
  void SetUp() override {
    LabelsFixture::SetUp();
    label = LabelSpriteFrame::create("", "Test/", "Normal/ScoreNumber.png");
    ASSERT_NE(label, nullptr);
    // Characters of distinct sizes, so that every width in a layout is traceable.
    ASSERT_EQ(makeFrame(label->getTexture(), "1", 10, 20), Size(10, 20));
    makeFrame(label->getTexture(), "2", 20, 30);
    makeFrame(label->getTexture(), "3", 15, 25);
    makeFrame(label->getTexture(), "4", 5, 40);
  }

  // Looks up by tag, which is the index in the text; the result is null when there is no such
  // child or it is not a Sprite.
  Sprite* character(int tag) const { return dynamic_cast<Sprite*>(label->getChildByTag(tag)); }

  // Never released here and not given a parent; none of the tests that use it step the frame loop.
  LabelSpriteFrame* label = nullptr;
};

// A visible character whose tag is not in placed fails the case.
struct LayoutCase {
  const char* name;
  std::string text;
  Point offset;
  std::map<int, Point> placed;  // tag -> position of every visible character
  Size size;
};

// An empty line between two others has no height but still costs its offset: with y offset 2 the
// upper line starts at 30 + 2 + 0 + 2 = 34. A trailing newline adds neither.
TEST_F(LabelSpriteFrameTest, LaysOutCharactersLineByLine) {
  // Offset x goes between neighbours and not after the last one: with -2, "123" puts 2 at 10 - 2 =
  // 8 and 3 at 8 + 20 - 2 = 26, and the width is 26 + 15 = 41. A gap counts the offset once: "1x2"
  // with 3 puts 2 at 10 + 3 + 10 = 23. Lines stack from the bottom: in the two-line case 3 is 25
  // high, so the upper line starts at 25 + 1 = 26 and the height is 26 + 30 = 56. Newlines use up
  // no tag.
  const std::vector<LayoutCase> cases = {
      {"one line", "123", Point(0, 1), {{0, {0, 0}}, {1, {10, 0}}, {2, {30, 0}}}, Size(45, 30)},
      {"negative offset overlaps", "123", Point(-2, 0), {{0, {0, 0}}, {1, {8, 0}}, {2, {26, 0}}}, Size(41, 30)},
      // The missing 'x' is as wide as the widest character before it and still uses up index 1.
      {"missing frame", "1x2", Point(3, 1), {{0, {0, 0}}, {2, {23, 0}}}, Size(43, 30)},
      {"gap of the widest so far", "21x3", Point(0, 1), {{0, {0, 0}}, {1, {20, 0}}, {3, {50, 0}}}, Size(65, 30)},
      {"space", "1 2", Point(0, 1), {{0, {0, 0}}, {2, {20, 0}}}, Size(40, 30)},
      {"missing first character", "x1", Point(0, 1), {{1, {0, 0}}}, Size(10, 20)},
      {"two lines, second at the bottom",
       "12\n3",
       Point(0, 1),
       {{0, {0, 26}}, {1, {10, 26}}, {2, {0, 0}}},
       Size(30, 56)},
      {"empty middle line", "1\n\n2", Point(0, 2), {{0, {0, 34}}, {1, {0, 0}}}, Size(20, 54)},
      {"trailing newline", "12\n", Point(0, 1), {{0, {0, 0}}, {1, {10, 0}}}, Size(30, 30)},
      {"multi-byte character is one index",
       "1\xe5\xa5\x96"
       "2",
       Point(0, 1),
       {{0, {0, 0}}, {2, {20, 0}}},
       Size(40, 30)},
      {"broken byte is one index",
       "\xff"
       "1",
       Point(0, 1),
       {{1, {0, 0}}},
       Size(10, 20)},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    LabelSpriteFrame* l = LabelSpriteFrame::create(c.text, "Test/", "Normal/ScoreNumber.png");
    ASSERT_NE(l, nullptr);
    // Set after the text, so the expected positions also rely on the setter laying the characters
    // out again.
    l->setCharacterOffset(c.offset);
    EXPECT_EQ(l->getContentSize(), c.size);
    EXPECT_EQ(l->getAnchorPoint(), Point(0.5f, 0.5f));
    size_t visible = 0;
    for (Node* child : l->getChildren()) {
      if (!child->isVisible()) continue;
      ++visible;
      auto it = c.placed.find(child->getTag());
      // Fatal, because the next line dereferences the iterator.
      ASSERT_NE(it, c.placed.end()) << "unexpected character with tag " << child->getTag();
      EXPECT_EQ(child->getPosition(), it->second) << "tag " << child->getTag();
      EXPECT_EQ(child->getAnchorPoint(), Point(0, 0));
    }
    // Every visible child was found in placed, so with one child per tag equal counts mean that no
    // listed character is missing.
    EXPECT_EQ(visible, c.placed.size());
  }
}

TEST_F(LabelSpriteFrameTest, ShorterTextHidesExtraCharactersAndLongerTextReusesThem) {
  label->setString("123");
  ASSERT_EQ(label->getChildrenCount(), 3u);
  // Kept to show later that the same sprite object comes back, not a new one with the same tag.
  Sprite* third = character(2);

  label->setString("4");
  // Surplus sprites are hidden but stay children, so the count does not fall.
  EXPECT_EQ(label->getChildrenCount(), 3u);
  EXPECT_TRUE(character(0)->isVisible());
  EXPECT_EQ(character(0)->getContentSize(), Size(5, 40));
  EXPECT_FALSE(character(1)->isVisible());
  EXPECT_FALSE(character(2)->isVisible());
  EXPECT_EQ(label->getContentSize(), Size(5, 40));

  label->setString("321");
  EXPECT_EQ(label->getChildrenCount(), 3u);
  EXPECT_EQ(character(2), third);
  for (int tag = 0; tag < 3; ++tag) EXPECT_TRUE(character(tag)->isVisible()) << tag;
  EXPECT_EQ(character(0)->getContentSize(), Size(15, 25));
  EXPECT_EQ(label->getString(), "321");

  // An empty text hides every character and changes nothing else: the size stays that of "321".
  const Size before = label->getContentSize();
  label->setString("");
  for (Node* child : label->getChildren()) EXPECT_FALSE(child->isVisible());
  EXPECT_EQ(label->getContentSize(), before);
  // Rules out two equal zero sizes, which would make the comparison above pass for nothing.
  EXPECT_GT(before.width, 0);
  EXPECT_EQ(label->getString(), "");
}

TEST_F(LabelSpriteFrameTest, OffsetChangeLaysOutAgain) {
  label->setString("12");
  // The setter alone must move the characters: 2 goes to 10 + 5 = 15 and the width becomes 15 + 20
  // = 35.
  label->setCharacterOffset(Point(5, 0));
  EXPECT_EQ(character(1)->getPosition(), Point(15, 0));
  EXPECT_EQ(label->getContentSize(), Size(35, 30));
  EXPECT_EQ(label->getCharacterOffset(), Point(5, 0));
}

// The width limit holds for every later text, whoever sets it (a counting action too), and a text
// that fits again gets the label's own scale back.
TEST_F(LabelSpriteFrameTest, WidthLimitShrinksOnlyTextsThatWouldBeWider) {
  label->setCharacterOffset(Point(0, 0));
  label->setScale(0.5f);
  label->setMaxWidth(20);
  // "12" is 30 wide, 15 at the label's own 0.5, and fits. "1221" is 60 and would show as 30, so
  // the scale falls to 20 / 60; "2222" is 80 and gets 20 / 80. The "1" between them must return to
  // 0.5.
  const struct {
    const char* text;
    float scale;
  } cases[] = {{"12", 0.5f}, {"1221", 20.0f / 60}, {"1", 0.5f}, {"2222", 20.0f / 80}};
  for (const auto& c : cases) {
    label->setString(c.text);
    EXPECT_FLOAT_EQ(label->getScale(), c.scale) << c.text;
    EXPECT_LE(label->getContentSize().width * label->getScale(), 20.0001f) << c.text;
  }
  // The current text is still 80 wide, so this shows that shrinking did not overwrite the label's
  // own scale.
  label->setMaxWidth(0);
  EXPECT_FLOAT_EQ(label->getScale(), 0.5f) << "no limit: the label's own scale";
}

TEST_F(LabelSpriteFrameTest, RealDigitSheetLaysOutEveryDigit) {
  LabelSpriteFrame* score = LabelSpriteFrame::create("9081726354", "ScoreNumber/", "Normal/ScoreNumber.png");
  ASSERT_NE(score, nullptr);
  float width = 0;
  for (int tag = 0; tag < 10; ++tag) {
    Sprite* digit = dynamic_cast<Sprite*>(score->getChildByTag(tag));
    ASSERT_NE(digit, nullptr) << tag;
    // Each digit must start where the widths before it end, so a new label's offset adds nothing
    // between characters.
    EXPECT_FLOAT_EQ(digit->getPositionX(), width);
    width += digit->getContentSize().width;
  }
  EXPECT_FLOAT_EQ(score->getContentSize().width, width);
  EXPECT_EQ(LabelSpriteFrame::create("1", "ScoreNumber/", "NoSuchSheet.png"), nullptr);
}

struct LookCase {
  const char* name;
  bool parentCascades;
  bool labelCascades;
  Color3B parentColor;
  uint8_t parentOpacity;
  Color3B color;
  uint8_t opacity;
  Color3B displayedColor;
  uint8_t displayedOpacity;
};

// Characters must show the label's displayed values, whatever the cascade settings.
TEST_F(LabelSpriteFrameTest, CharactersShowTheLabelsDisplayedColorAndOpacity) {
  const Color3B grey(128, 128, 128);
  const Color3B tint(200, 100, 50);
  // The parent's values count only when both flags are on: 200 * 128 / 255 gives 100, 100 gives 50
  // and 50 gives 25. With either flag off the label shows its own values.
  const std::vector<LookCase> cases = {
      {"no cascade", false, false, grey, 128, tint, 200, tint, 200},
      {"only the parent cascades", true, false, grey, 128, tint, 200, tint, 200},
      {"only the label cascades", false, true, grey, 128, tint, 200, tint, 200},
      {"both cascade", true, true, grey, 128, tint, 200, Color3B(100, 50, 25), 100},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = Node::create();
    parent->setCascadeColorEnabled(c.parentCascades);
    parent->setCascadeOpacityEnabled(c.parentCascades);
    parent->setColor(c.parentColor);
    parent->setOpacity(c.parentOpacity);
    LabelSpriteFrame* l = LabelSpriteFrame::create("12", "Test/", "Normal/ScoreNumber.png");
    parent->addChild(l);
    l->setCascadeColorEnabled(c.labelCascades);
    l->setCascadeOpacityEnabled(c.labelCascades);
    l->setColor(c.color);
    l->setOpacity(c.opacity);
    l->setString("123");  // a new character joins after the colour was set
    EXPECT_EQ(l->getColor(), c.color);
    EXPECT_EQ(l->getOpacity(), c.opacity);
    EXPECT_EQ(l->getDisplayedColor(), c.displayedColor);
    EXPECT_EQ(l->getDisplayedOpacity(), c.displayedOpacity);
    for (Node* child : l->getChildren()) {
      EXPECT_EQ(child->getColor(), c.color) << child->getTag();
      // The label's displayed value already holds the parent's share, so the child must show it
      // unchanged; applying the label's opacity of 200 a second time would give 78 instead of 100.
      EXPECT_EQ(child->getDisplayedColor(), c.displayedColor) << child->getTag();
      EXPECT_EQ(child->getDisplayedOpacity(), c.displayedOpacity) << child->getTag();
    }
  }
}

TEST_F(LabelSpriteFrameTest, FadingParentFadesTheCharactersThroughTheFrameLoop) {
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  LabelSpriteFrame* l = LabelSpriteFrame::create("12", "Test/", "Normal/ScoreNumber.png");
  l->setOpacity(128);
  parent->addChild(l);
  harness.runWithNode(parent);
  parent->runAction(FadeTo::create(0.5f, 0));
  harness.advance(0.25f);
  uint8_t half = l->getDisplayedOpacity();
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 128);
  for (Node* child : l->getChildren()) EXPECT_EQ(child->getDisplayedOpacity(), half);
  // 0.25 + 0.3 s passes the end of the 0.5 s fade.
  harness.advance(0.3f);
  EXPECT_EQ(l->getDisplayedOpacity(), 0);
  for (Node* child : l->getChildren()) EXPECT_EQ(child->getDisplayedOpacity(), 0);
  EXPECT_EQ(l->getOpacity(), 128);
}

TEST_F(LabelSpriteFrameTest, OpacityModifiesRgbReachesEveryCharacter) {
  label->setString("12");
  label->setOpacityModifyRGB(false);
  // The third character joins after the flag was cleared, so it must take the flag from the label.
  label->setString("123");
  for (Node* child : label->getChildren()) EXPECT_FALSE(child->isOpacityModifyRGB()) << child->getTag();
  label->setOpacityModifyRGB(true);
  for (Node* child : label->getChildren()) EXPECT_TRUE(child->isOpacityModifyRGB()) << child->getTag();
}

}  // namespace
}  // namespace labels_test
