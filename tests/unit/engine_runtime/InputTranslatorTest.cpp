// The rules every host's pointer and fingers follow: the left button only, hover without it, the touch
// ended where the pointer leaves the view, at most ten fingers with the smallest free ids, and the
// background cancels what is down and takes nothing until the foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InputTranslator.h"
#include "support/InputEventText.h"

using engine::InputTranslator;
using Log = std::vector<std::string>;

TEST(InputTranslator, PointerAndFingerRules) {
  Log log;
  InputTranslator input([&](const engine::InputEvent& e) { log.push_back(testing_support::describe(e)); });
  input.mouseDown(2, 1, 1);  // the right button
  input.mouseMove(5, 6);
  input.mouseDown(0, 10, 10);
  input.mouseDown(0, 11, 11);  // a second press while down
  input.mouseMove(12, 12);
  input.mouseLeave(13, 14);
  input.mouseUp(0, 15, 15);  // already ended where it left
  EXPECT_EQ(log, (Log{"pointer 5,6", "began 0 10,10", "moved 0 12,12", "ended 0 13,14"}));

  log.clear();
  for (int f = 0; f < 11; ++f) input.fingerDown(100 + f, static_cast<float>(f), 0);
  EXPECT_EQ(log.size(), 10u) << "the eleventh finger is ignored";
  EXPECT_EQ(log.back(), "began 10 9,0");
  input.fingerUp(102, 2, 0);
  input.fingerDown(200, 7, 7);
  EXPECT_EQ(log.back(), "began 3 7,7") << "the smallest free id again";

  log.clear();
  input.mouseDown(0, 1, 2);
  input.setBackground(true);
  input.fingerDown(300, 1, 1);
  input.mouseMove(3, 3);
  input.keyDown("Escape", false, false);
  ASSERT_EQ(log.size(), 12u) << "the press, the mouse's and ten fingers' cancels, then nothing while away";
  EXPECT_EQ(log[1], "cancelled 0 1,2");
  input.setBackground(false);
  log.clear();
  input.fingerDown(400, 4, 4);
  EXPECT_EQ(log, (Log{"began 1 4,4"})) << "all ids are free again";
}
