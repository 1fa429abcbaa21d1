// Layout tables: each profile's own value is the one used, rows are placed from another element's
// position and size in table order, and rows whose node or reference is missing are left out. The
// profile is chosen once per process: hd/ builds this file again for the 720 x 1280 profile.
#include <gtest/gtest.h>

#include "DrainPool.h"
#include "ResolutionHelper.h"
#include "ScreenLayout.h"
#include "core/GLView.h"
#include "nodes/Node.h"

#ifndef FIZZ_LAYOUT_FRAME
#define FIZZ_LAYOUT_FRAME 480, 800
#endif

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

TEST(ProfileValue, KeepsTheProfilesOwnOrder) {
  const ResolutionType types[] = {kResolution480x800, kResolution320x480, kResolution640x960, kResolution720x1280};
  const ProfileValue four = {10, 11, 12, 13}, three = {20, 21, 23}, one = 30;
  const float threeWanted[] = {20, 21, 21, 23};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(four.of(types[t]), 10 + t) << "type " << t;
    EXPECT_EQ(three.of(types[t]), threeWanted[t]) << "type " << t;
    EXPECT_EQ(one.of(types[t]), 30) << "type " << t;
  }
}

Node* sized(float w, float h) {
  Node* node = Node::create();
  node->setContentSize(Size(w, h));
  return node;
}

enum Slot { kRoot, kPanel, kTitle, kNumber, kNext, kMissing, kAfterMissing, kSlots };

// Every number differs by profile, so a value taken from the wrong profile shows.
const float kPanelX[] = {2, 3, 4, 5}, kPanelY[] = {-5, -6, -7, -8};
const float kTitleX[] = {4, 6, 8, 10}, kTitleScale[] = {0.5f, 0.25f, 0.75f, 2};
const float kGap[] = {3, 1, 2, 4}, kDrop[] = {-6, -2, -4, -8};
ProfileValue byProfile(const float (&v)[4]) {
  return {v[0], v[1], v[2], v[3]};
}

TEST(ScreenLayout, RowsTakeTheirProfilesValuesAndArePlacedFromTheirReferencesInTableOrder) {
  engine::GLView::shared()->setFrameSize(FIZZ_LAYOUT_FRAME);
  const int t = ResolutionHelper::currentType();
  ASSERT_EQ(t, ResolutionHelper::chooseResolutionType(FIZZ_LAYOUT_FRAME)) << "the frame this build is for";
  const LayoutElement left = LayoutElement::node().anchored(0, 0.5f);
  const LayoutRow rows[] = {
      LayoutRow::inScreen(kPanel, kRoot, left.at(byProfile(kPanelX), byProfile(kPanelY)).byOwnSize(0, -0.5f)),
      LayoutRow::onPanel(kTitle, kPanel,
                         left.inWindow(0, 0.5f).at(byProfile(kTitleX), 0).scaled(byProfile(kTitleScale))),
      LayoutRow::onPanel(kNumber, kPanel, left.inWindow(0, 0.5f).rightOfReference(byProfile(kGap))).from(kTitle),
      // Below the panel's bottom by the drop.
      LayoutRow::inScreen(kNext, kRoot,
                          LayoutElement::node().inWindow(0.5f, 0).byOwnSize(0, -0.5f).depth(7).fromReference(
                              {0, 1}, {0, -0.5f}, 0, byProfile(kDrop)))
          .from(kPanel),
      // A row whose node was not made, and one placed from it: both left out.
      LayoutRow::inScreen(kMissing, kRoot, LayoutElement::node()),
      LayoutRow::inScreen(kAfterMissing, kRoot, LayoutElement::node().fromReference({1, 1}, {0, 0})).from(kMissing),
  };
  DrainPool pool;
  Node* slots[kSlots] = {};
  slots[kRoot] = sized(480, 800);
  slots[kPanel] = sized(200, 40);
  slots[kTitle] = sized(60, 30);
  slots[kNumber] = sized(50, 20);
  slots[kNext] = sized(300, 10);
  slots[kAfterMissing] = sized(5, 5);
  ScreenLayout::build(rows, slots, Size(480, 800));

  SCOPED_TRACE("profile type " + std::to_string(t));
  EXPECT_EQ(slots[kPanel]->getPosition(), Point(kPanelX[t], kPanelY[t] - 20));
  EXPECT_EQ(slots[kTitle]->getPosition(), Point(kTitleX[t], 20));
  EXPECT_EQ(slots[kTitle]->getScale(), kTitleScale[t]);
  // The title's scaled width counts.
  EXPECT_EQ(slots[kNumber]->getPosition(), Point(kTitleX[t] + 60 * kTitleScale[t] + kGap[t], 20));
  // The panel's middle, less half of its height, the drop and half of the row's own height; centred in the window.
  EXPECT_EQ(slots[kNext]->getPosition(), Point(240, kPanelY[t] - 20 - 20 + kDrop[t] - 5));
  EXPECT_EQ(slots[kNext]->getZOrder(), 7);

  ASSERT_EQ(slots[kRoot]->getChildrenCount(), 2u);
  EXPECT_EQ(slots[kRoot]->getChildren()[0], slots[kPanel]);
  EXPECT_EQ(slots[kRoot]->getChildren()[1], slots[kNext]);
  ASSERT_EQ(slots[kPanel]->getChildrenCount(), 2u);
  EXPECT_EQ(slots[kPanel]->getChildren()[0], slots[kTitle]);
  EXPECT_EQ(slots[kPanel]->getChildren()[1], slots[kNumber]);
  EXPECT_EQ(slots[kMissing], nullptr);
  EXPECT_EQ(slots[kAfterMissing]->getParent(), nullptr);
}

}  // namespace
