// Pictures of text labels: the ink lies inside the label's box at its position, takes the label's
// colour, follows the alignment inside a box, and wraps onto further lines.
#include <string>

#include "nodes/Label.h"
#include "support/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Draws one label per scene on a black 480 x 800 design area and judges it by counting bright
// samples in rectangles, so no reference picture is needed. Each test creates a label, places it,
// calls show and only then samples, with rectangles worked out from the label's position and its
// measured content size. A count above a floor proves that text is there, and a zero count
// elsewhere proves that nothing spilled out.
class LabelRenderTest : public RenderScene {
 protected:
  // Pixels brighter than the black background in a design rectangle, every other pixel sampled.
  int inkIn(float x0, float y0, float x1, float y1) const {
    int ink = 0;
    for (float y = std::max(0.0f, y0); y < std::min(800.0f, y1); y += 1) {
      for (float x = std::max(0.0f, x0); x < std::min(480.0f, x1); x += 1) {
        const Rgb p = at(x, y);
        // The three channels are summed, so a grey of 67 each (201) counts as ink while 66 each
        // (198) does not; faint anti-aliased edges drop out.
        ink += p.r + p.g + p.b > 200;
      }
    }
    return ink;
  }
  int inkOutside(const Rect& box) const {
    return inkIn(0, 0, 480, 800) - inkIn(box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY());
  }
};

TEST_F(LabelRenderTest, TextInksItsOwnBoxAndNothingElse) {
  Scene* scene = Scene::create();
  Label* label = Label::create("FIZZLET 123", "Arial", 40);
  ASSERT_NE(label, nullptr);
  label->setPosition(240, 500);
  scene->addChild(label);
  show(scene);
  const Size size = label->getContentSize();
  // The size is checked first because the box and both ink limits below are derived from it.
  ASSERT_GT(size.width, 100) << "eleven characters at 40 points are wide";
  ASSERT_GT(size.height, 20);
  const Rect box(240 - size.width / 2, 500 - size.height / 2, size.width, size.height);
  const int inside = inkIn(box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY());
  // The limits scale with the box: at 250 x 46 points, for example, ink must lie between 920 and
  // 9200 samples.
  EXPECT_GT(inside, static_cast<int>(size.width * size.height * 0.08)) << "the letters show";
  EXPECT_LT(inside, static_cast<int>(size.width * size.height * 0.8)) << "letters, not a filled block";
  // One point of slack for the letters' anti-aliased edges.
  EXPECT_EQ(inkOutside(Rect(box.origin.x - 1, box.origin.y - 1, box.size.width + 2, box.size.height + 2)), 0);
  EXPECT_GT(inkIn(box.getMinX(), box.getMinY(), box.getMidX(), box.getMaxY()), 0) << "left half";
  EXPECT_GT(inkIn(box.getMidX(), box.getMinY(), box.getMaxX(), box.getMaxY()), 0) << "right half";
}

TEST_F(LabelRenderTest, TheNodeColourTintsTheInk) {
  Scene* scene = Scene::create();
  Label* label = Label::create("MMMM", "Arial", 60);
  ASSERT_NE(label, nullptr);
  label->setColor(Color3B(255, 0, 0));
  label->setPosition(240, 400);
  scene->addChild(label);
  show(scene);
  const Size size = label->getContentSize();
  int red = 0, other = 0;
  for (float y = 400 - size.height / 2; y < 400 + size.height / 2; ++y) {
    for (float x = 240 - size.width / 2; x < 240 + size.width / 2; ++x) {
      const Rgb p = at(x, y);
      // Dark red edge pixels such as (120, 0, 0) fall into neither count; only green or blue above
      // 20 counts as another colour.
      if (p.r > 200 && p.g < 20 && p.b < 20)
        ++red;
      else if (p.g > 20 || p.b > 20)
        ++other;
    }
  }
  EXPECT_GT(red, 200);
  EXPECT_EQ(other, 0) << "no pixel of another colour";
}

TEST_F(LabelRenderTest, AlignmentPlacesTheTextInsideItsBox) {
  struct Case {
    const char* name;
    TextHAlignment align;
    float inkFrom, inkTo;  // the part of the 400-point box (from x = 40) that holds the ink
  } cases[] = {
      {"left", TextHAlignment::Left, 40, 200},
      {"centre", TextHAlignment::Center, 160, 320},
      {"right", TextHAlignment::Right, 280, 440},
  };
  for (const Case& c : cases) {
    Scene* scene = Scene::create();
    Label* label = Label::create("Hi", "Arial", 40, Size(400, 60), c.align, TextVAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setPosition(240, 400);  // the box spans x 40..440, y 370..430
    scene->addChild(label);
    show(scene);
    EXPECT_GT(inkIn(c.inkFrom, 370, c.inkTo, 430), 50) << c.name;
    // The band is five points taller on both sides than the box, so only sideways misplacement or
    // a large vertical one leaves ink outside it.
    EXPECT_EQ(inkIn(0, 0, 480, 800) - inkIn(c.inkFrom, 365, c.inkTo, 435), 0) << c.name << ": ink elsewhere";
    Director::shared().reset();
  }
}

TEST_F(LabelRenderTest, LongTextWrapsOntoLinesBelow) {
  Scene* scene = Scene::create();
  // The height of 0 sets no fixed height, so the lines checked below come from the measured
  // content size. The width of 200 centred on x 240 gives the span 140..340.
  Label* label = Label::create("one two three four five six seven eight", "Arial", 30, Size(200, 0),
                               TextHAlignment::Left, TextVAlignment::Top);
  ASSERT_NE(label, nullptr);
  label->setPosition(240, 400);
  scene->addChild(label);
  show(scene);
  ASSERT_GT(label->getLineCount(), 2u);
  const Size size = label->getContentSize();
  EXPECT_LE(size.width, 200.5f);
  const float top = 400 + size.height / 2, bottom = 400 - size.height / 2;
  // An average: four lines in a height of 140 would give 35 points each.
  const float lineHeight = size.height / static_cast<float>(label->getLineCount());
  EXPECT_GT(inkIn(140, top - lineHeight, 340, top), 30) << "first line";
  EXPECT_GT(inkIn(140, bottom, 340, bottom + lineHeight), 30) << "last line";
  EXPECT_EQ(inkIn(0, 0, 139, 800) + inkIn(341, 0, 480, 800), 0) << "nothing beyond the box's width";
}

}  // namespace
