// Layout tables: rows placed from another element's position and size, in table order, and rows
// whose node or reference is missing left out.
#include <gtest/gtest.h>

#include "DrainPool.h"
#include "ScreenLayout.h"
#include "nodes/Node.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

const ProfileValue kZero = {0, 0, 0};
const ProfileValue kOne = {1, 1, 1};

Node* sized(float w, float h) {
  Node* node = Node::create();
  node->setContentSize(Size(w, h));
  return node;
}

// clang-format off
enum Slot { kRoot, kPanel, kTitle, kNumber, kNext, kMissing, kAfterMissing, kSlots };

const LayoutRow kRows[] = {
    {kPanel, kRoot, -1, false, {nullptr, nullptr, false, {0, 0.5f}, {0, 0}, {2, 2, 2}, {-5, -5, -5}, {0, -0.5f}, 0,
                               kOne, 255, 0}},
    {kTitle, kPanel, -1, true, {nullptr, nullptr, false, {0, 0.5f}, {0, 0.5f}, {4, 4, 4}, kZero, {0, 0}, 0,
                               {0.5f, 0.5f, 0.5f}, 255, 0}},
    // Right of the title by 3, half way up the panel.
    {kNumber, kPanel, kTitle, true, {nullptr, nullptr, false, {0, 0.5f}, {0, 0.5f}, kZero, kZero, {0, 0}, 0, kOne,
                                     255, 0, {1, 0}, {1, 0}, {3, 3, 3}, kZero}},
    // Below the panel's bottom by 6.
    {kNext, kRoot, kPanel, false, {nullptr, nullptr, false, {0.5f, 0.5f}, {0.5f, 0}, kZero, kZero, {0, -0.5f}, 0,
                                   kOne, 255, 7, {0, 1}, {0, -0.5f}, kZero, {-6, -6, -6}}},
    // A row whose node was not made, and one placed from it: both left out.
    {kMissing, kRoot, -1, false, {nullptr, nullptr, false, {0, 0}, {0, 0}, kZero, kZero, {0, 0}, 0, kOne, 255, 0}},
    {kAfterMissing, kRoot, kMissing, false, {nullptr, nullptr, false, {0, 0}, {0, 0}, kZero, kZero, {0, 0}, 0, kOne,
                                             255, 0, {1, 1}, {0, 0}, kZero, kZero}},
};
// clang-format on

TEST(ScreenLayout, RowsArePlacedFromTheirReferencesInTableOrder) {
  DrainPool pool;
  Node* slots[kSlots] = {};
  slots[kRoot] = sized(480, 800);
  slots[kPanel] = sized(200, 40);
  slots[kTitle] = sized(60, 30);
  slots[kNumber] = sized(50, 20);
  slots[kNext] = sized(300, 10);
  slots[kAfterMissing] = sized(5, 5);
  ScreenLayout::build(kRows, slots, Size(480, 800));

  EXPECT_EQ(slots[kPanel]->getPosition(), Point(2, -25));
  EXPECT_EQ(slots[kTitle]->getPosition(), Point(4, 20));
  EXPECT_FLOAT_EQ(slots[kTitle]->getScale(), 0.5f);
  // The title's scaled width counts: 4 + 60 * 0.5 + 3.
  EXPECT_EQ(slots[kNumber]->getPosition(), Point(37, 20));
  // -25 - 40 / 2 - 6 - 10 / 2, centred in the window's width.
  EXPECT_EQ(slots[kNext]->getPosition(), Point(240, -56));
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
