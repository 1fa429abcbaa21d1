// The replayer puts each frame's recorded input into the stream before the frame, and fits recorded
// positions to a view of another size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GLView.h"
#include "core/InputReplayer.h"
#include "core/InputStream.h"
#include "core/KeypadDispatcher.h"
#include "core/TouchDispatcher.h"

using engine::InputEvent;
using engine::InputReplayer;
using engine::InputStream;

namespace {

// Writes events and frames as short strings into one list, so a single comparison checks both
// their content and their order.
class Collector : public engine::InputListener {
 public:
  std::vector<std::string> got;
  void inputEvent(const InputEvent& e) override {
    // Any kind not named here comes out as "back", so a recording with other keys would need its
    // own branch.
    std::string s = e.kind == InputEvent::Kind::Touch     ? "touch " + std::to_string(e.ids[0])
                    : e.kind == InputEvent::Kind::Pointer ? "pointer"
                    : e.kind == InputEvent::Kind::Resize
                        ? "resize " + std::to_string(e.width) + " " + std::to_string(e.height)
                        : "back";
    // Only the first point is written, cut to whole numbers; a pointer event passes here too.
    if (e.count > 0)
      s += " " + std::to_string(static_cast<int>(e.xs[0])) + " " + std::to_string(static_cast<int>(e.ys[0]));
    got.push_back(s);
  }
  void inputFrame(float) override { got.push_back("frame"); }
};

}  // namespace

TEST(InputReplayer, FramesGetTheirEventsAndAnotherViewSizeGetsScaledPositions) {
  std::string error;
  std::unique_ptr<InputReplayer> replayer = InputReplayer::parse(
      "fizzlet-recording 1\nsize 480 800\nrandom 0 0 0\nstep 0.02 x2\n"
      "@2 touch began 1 0 240 400\n@2 pointer 48 80\n@2 resize 480 800\nstep 0.03\n@3 back\n",
      &error);
  ASSERT_NE(replayer, nullptr) << error;
  // The recording was made at 480 by 800, so positions double: 240, 400 becomes 480, 800 and 48,
  // 80 becomes 96, 160.
  replayer->fitTo(960, 1600);  // a window of twice the pixels

  // The stream as the director drives it: what went in before a frame is dispatched in it.
  Collector seen;
  // The replayed resize changes the shared view, so its size is kept here and put back at the end.
  const engine::Size before = engine::GLView::shared()->getFrameSize();
  std::vector<float> steps;
  float dt = 0;
  InputStream& shared = InputStream::shared();
  shared.setListener(&seen);
  // An event marked @2 follows two finished frames and is seen before the third. The last call
  // returns false but has still queued the @3 event.
  while (replayer->nextFrame(&dt)) {
    steps.push_back(dt);
    engine::TouchDispatcher touches;
    engine::KeypadDispatcher keys;
    shared.dispatch(0, *engine::GLView::shared(), touches, keys);
    shared.frameStep(dt);
  }
  engine::TouchDispatcher touches;
  engine::KeypadDispatcher keys;
  // One more dispatch, without a frame, delivers the "back" left after the last step.
  shared.dispatch(0, *engine::GLView::shared(), touches, keys);
  // The listener is a local object and the stream is shared, so it must be detached before the
  // test returns.
  shared.setListener(nullptr);
  // The recorded touch begins but never ends, and would otherwise stay down in the shared view.
  engine::GLView::shared()->resetTouches();
  engine::GLView::shared()->setFrameSize(before.width, before.height);
  EXPECT_EQ(steps, (std::vector<float>{0.02f, 0.02f, 0.03f}));
  EXPECT_EQ(seen.got, (std::vector<std::string>{"frame", "frame", "resize 960 1600", "touch 0 480 800",
                                                "pointer 96 160", "frame", "back"}))
      << "events in their frame (a host event at once, before the queued input); the ones after the last "
         "frame at the end";
  EXPECT_TRUE(replayer->finished());
}
