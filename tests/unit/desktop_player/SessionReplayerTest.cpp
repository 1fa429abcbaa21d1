// The replayer hands each frame its recorded input, and fits recorded positions to a view of another size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "SessionReplayer.h"

using fizzlet_desktop::SessionReplayer;

// Loads a small recording from a temporary file, fits it to a larger view and pulls frames until
// none are left. The sink call-backs and the loop write into one list, so the list shows both the
// scaled values and whether input comes before the frame it belongs to.
TEST(SessionReplayer, FramesGetTheirEventsAndAnotherViewSizeGetsScaledPositions) {
  const std::string path = testing::TempDir() + "replayer_" + std::to_string(getpid()) + ".rec";
  // The unnamed stream closes at the end of this statement, so the text is on disk before load
  // reads it.
  std::ofstream(path) << "fizzlet-recording 1\nsize 480 800\nrandom 0 0 0\nstep 0.02 x2\n"
                         "@2 touch began 1 0 240 400\n@2 pointer 48 80\n@2 resize 480 800\nstep 0.03\n@3 back\n";
  std::string error;
  std::unique_ptr<SessionReplayer> replayer = SessionReplayer::load(path, &error);
  ASSERT_NE(replayer, nullptr) << error;
  // The factor is 960 / 480 = 2 across and 1600 / 800 = 2 down, so the touch at 240, 400 arrives
  // at 480, 800.
  replayer->fitTo(960, 1600);  // a window of twice the pixels

  std::vector<std::string> got;
  engine::SdlInput::Sink sink;
  sink.touches = [&](engine::SdlInput::TouchPhase, int, const int* ids, const float* xs, const float* ys) {
    got.push_back("touch " + std::to_string(ids[0]) + " " + std::to_string(xs[0]) + " " + std::to_string(ys[0]));
  };
  sink.pointer = [&](float x, float y) { got.push_back("pointer " + std::to_string(x) + " " + std::to_string(y)); };
  sink.resized = [&](int w, int h) { got.push_back("resize " + std::to_string(w) + " " + std::to_string(h)); };
  sink.backKey = [&] { got.push_back("back"); };

  std::vector<float> steps;
  float dt = 0;
  // Events reach the sink inside nextFrame, before it returns the step. The third call delivers
  // the three events of frame 2 and then gives 0.03. The fourth has no step left, yet it still
  // delivers "back" before it returns false, so no "frame" follows that entry.
  while (replayer->nextFrame(sink, &dt)) {
    steps.push_back(dt);
    got.push_back("frame");
  }
  EXPECT_EQ(steps, (std::vector<float>{0.02f, 0.02f, 0.03f}));
  EXPECT_EQ(got, (std::vector<std::string>{"frame", "frame", "touch 0 480.000000 800.000000",
                                           "pointer 96.000000 160.000000", "resize 960 1600", "frame", "back"}))
      << "events before their frame; the ones after the last frame at the end";
  EXPECT_TRUE(replayer->finished());
  unlink(path.c_str());
}
