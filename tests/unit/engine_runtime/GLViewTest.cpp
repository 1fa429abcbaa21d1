// Show-all viewport, scales and pixel-to-point conversion for the supported screen sizes.
#include <gtest/gtest.h>

#include "core/GLView.h"

using namespace engine;

// One frame size in pixels with the scale and viewport expected for the 480x800 design area.
struct ViewCase {
  float frameW, frameH;
  float scale;
  Rect viewport;
};

TEST(GLViewTest, ShowAllKeepsTheWholeDesignAreaUndistortedAndCentred) {
  // The scale is the smaller of the two ratios, and the rest is split evenly. For 540x960 they are
  // 540/480 = 1.125 and 960/800 = 1.2, so 1.125 wins: the height is 800 * 1.125 = 900 and each bar
  // is (960 - 900) / 2 = 30.
  const ViewCase cases[] = {
      {480, 800, 1.0f, Rect(0, 0, 480, 800)},
      {540, 960, 1.125f, Rect(0, 30, 540, 900)},  // taller than 3:5: bars above and below
      {720, 1280, 1.5f, Rect(0, 40, 720, 1200)},
      {600, 800, 1.0f, Rect(60, 0, 480, 800)},  // wider: bars left and right
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
    GLView view;
    view.setFrameSize(c.frameW, c.frameH);
    view.setDesignResolutionSize(480, 800, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(view.getScaleY(), c.scale);
    const Rect& vp = view.getViewPortRect();
    EXPECT_FLOAT_EQ(vp.origin.x, c.viewport.origin.x);
    EXPECT_FLOAT_EQ(vp.origin.y, c.viewport.origin.y);
    EXPECT_FLOAT_EQ(vp.size.width, c.viewport.size.width);
    EXPECT_FLOAT_EQ(vp.size.height, c.viewport.size.height);
    EXPECT_EQ(view.getVisibleSize(), Size(480, 800));

    // The design area's corners, from view pixels (top-left origin).
    const Point bottomLeft = view.convertToDesign(vp.origin.x, c.frameH - vp.origin.y);
    // View pixels count y downwards but the design area counts it upwards, hence the subtraction.
    // For 540x960 the viewport's top is at 930, which is view pixel 960 - 930 = 30 and design y
    // 800.
    const Point topRight = view.convertToDesign(vp.getMaxX(), c.frameH - vp.getMaxY());
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    EXPECT_NEAR(topRight.x, 480, 1e-3);
    EXPECT_NEAR(topRight.y, 800, 1e-3);
  }
}

TEST(GLViewTest, BadSizesAreRefusedAndTheFrameSizeStandsInForAMissingDesign) {
  GLView view;
  view.setFrameSize(720, 1280);
  EXPECT_EQ(view.getDesignResolutionSize(), Size(720, 1280));
  // A zero or negative side is refused as a whole: the earlier frame size stays, and the refused
  // design size leaves the frame size standing in, so the scale is 1.
  view.setFrameSize(0, 100);
  view.setFrameSize(-5, 100);
  view.setDesignResolutionSize(480, 0, ResolutionPolicy::ShowAll);
  EXPECT_EQ(view.getFrameSize(), Size(720, 1280));
  EXPECT_EQ(view.getDesignResolutionSize(), Size(720, 1280));
  EXPECT_FLOAT_EQ(view.getScaleX(), 1);
}
