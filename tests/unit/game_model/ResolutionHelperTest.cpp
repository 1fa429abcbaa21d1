// The screen profile chosen for each frame size, the profiles' values, and the banner's reach.
#include <gtest/gtest.h>

#include "DrainPool.h"
#include "ResolutionHelper.h"
#include "base/RefString.h"

namespace {

TEST(ResolutionProfile, ChoiceForFrameSizes) {
  struct Case {
    float w, h;
    ResolutionType type;
  };
  const Case cases[] = {
      {480, 800, kResolution480x800},
      {320, 480, kResolution480x800},
      {720, 1280, kResolution720x1280},
      {720, 1184, kResolution720x1280},
      {540, 960, kResolution720x1280},
      {600, 1000, kResolution480x800},
      {600, 1024, kResolution480x800},
      {600, 1060, kResolution720x1280},
      {1080, 1920, kResolution720x1280},
      {480, 854, kResolution480x800},
      {800, 480, kResolution720x1280},
      {0, 0, kResolution480x800},
      {600, 0, kResolution720x1280},
      {481, 800, kResolution480x800},
      {719, 1280, kResolution720x1280},
      // Exactly between 3:5 and 9:16 (w / h = 0.58125): a tie, which the 720 x 1280 layout takes.
      {558, 960, kResolution720x1280},
      {651, 1120, kResolution720x1280},
      // One pixel either side of those ties.
      {559, 960, kResolution480x800},
      {557, 960, kResolution720x1280},
      {652, 1120, kResolution480x800},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolutionHelper::chooseResolutionType(c.w, c.h), c.type) << c.w << " x " << c.h;
}

TEST(ResolutionProfile, ValuesPerProfile) {
  DrainPool pool;
  struct Case {
    ResolutionType type;
    float w, h;
    const char* folder;
    float cell;
    float layoutValue;   // which of the three variants (10 / 20 / 30) the profile takes
    float fourWayValue;  // which of the four variants (1 / 2 / 3 / 4)
  };
  const Case cases[] = {{kResolution480x800, 480, 800, "480800", 48, 10, 1},
                        {kResolution320x480, 320, 480, "320480", 32, 20, 2},
                        {kResolution640x960, 320, 480, "640960", 32, 20, 3},
                        {kResolution720x1280, 720, 1280, "7201280", 72, 30, 4}};
  for (const Case& c : cases) {
    ResolutionHelper helper(c.type);
    EXPECT_EQ(helper.getDesignResolution(), engine::Size(c.w, c.h));
    EXPECT_EQ(helper.getSearchDirectory()->getString(), c.folder);
    EXPECT_EQ(helper.getContentScale(), 1.0f);
    EXPECT_EQ(ResolutionHelper::cellSizeFor(c.type), c.cell);
    EXPECT_EQ(ResolutionHelper::valueFor(c.type, 10, 20, 30), c.layoutValue);
    EXPECT_EQ(ResolutionHelper::valueFor(c.type, 1, 2, 3, 4), c.fourWayValue);
    EXPECT_EQ(ResolutionHelper::valueFor(c.type, engine::Point(10, 1), engine::Point(20, 2), engine::Point(30, 3)),
              engine::Point(c.layoutValue, c.layoutValue / 10));
  }
}

TEST(ResolutionProfile, AdHeight) {
  EXPECT_NEAR(ResolutionHelper::adHeightFor(100, 1.5f, 30), 100 / 1.5 - 30 / 1.5, 1e-4);
  EXPECT_NEAR(ResolutionHelper::adHeightFor(100, 1.5f, -30), 100 / 1.5, 1e-4);  // no border below
  EXPECT_EQ(ResolutionHelper::adHeightFor(0, 1.5f, 0), 0);                      // no banner yet
  EXPECT_EQ(ResolutionHelper::adHeightFor(50, 0, 10), 50);                      // unscaled view
  EXPECT_EQ(ResolutionHelper::adHeightFor(20, 1, 40), 0);                       // banner inside the border
}

}  // namespace
