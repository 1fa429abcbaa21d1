// The input stream: pushed from several threads while frames run, every event is dispatched once, in
// each thread's order, or counted as dropped; within a frame events keep their arrival order and carry
// the frame; bad events are refused; dropping queued input cancels the fingers that are down.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include "RuntimeFixture.h"
#include "core/InputStream.h"
#include "core/KeypadDispatcher.h"
#include "core/Touch.h"
#include "core/TouchDispatcher.h"
#include "support/InputEventText.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {

// Feeds the shared input stream and compares what comes out at two levels. Seen, set as the
// stream's listener, stores the events with their frame numbers, while Fingers and Backs sit
// behind the director's dispatchers and record what a touch or key handler receives. A pushed
// event waits for the next frame(), so the tests push, run a frame and then read the records. The
// stream is shared, so its drop count is compared as a difference.
struct Seen : InputListener {
  std::vector<InputEvent> events;
  void inputEvent(const InputEvent& e) override { events.push_back(e); }
  void inputFrame(float) override {}
};

struct Fingers : TargetedTouchDelegate {
  std::vector<std::string> log;
  int began = 0, ended = 0;
  bool touchBegan(Touch* t) override {
    ++began;
    log.push_back("began " + std::to_string(t->getId()));
    // Claiming the touch is what brings its later moves, end or cancel to this delegate.
    return true;
  }
  void touchMoved(Touch* t) override { log.push_back("moved " + std::to_string(t->getId())); }
  void touchEnded(Touch* t) override {
    ++ended;
    log.push_back("ended " + std::to_string(t->getId()));
  }
  void touchCancelled(Touch* t) override { log.push_back("cancelled " + std::to_string(t->getId())); }
};

struct Backs : KeypadDelegate {
  int backs = 0;
  void keyBackClicked() override { ++backs; }
};

class InputStreamTest : public RuntimeTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the director, so the scene and the delegates are put in place after
    // it.
    RuntimeTest::SetUp();
    runScene();
    Director::shared().getTouchDispatcher()->addTargetedDelegate(&fingers_, 0, true);
    Director::shared().getKeypadDispatcher()->addDelegate(&backs_);
    InputStream::shared().setListener(&seen_);
  }
  void TearDown() override {
    // The shared stream outlives the fixture that holds seen_; a listener left set would point at
    // a destroyed object.
    InputStream::shared().setListener(nullptr);
    RuntimeTest::TearDown();
  }
  Seen seen_;
  Fingers fingers_;
  Backs backs_;
};

TEST_F(InputStreamTest, ThousandsOfEventsFromSeveralThreadsWhileFramesRunAreEachDispatchedOnceInOrder) {
  constexpr int kThreads = 4, kPairs = 1500;
  InputStream& stream = InputStream::shared();
  const uint64_t droppedBefore = stream.droppedCount();
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  // Each thread taps with its own finger; x numbers its events, y names the thread.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &done, &stream] {
      for (int i = 0; i < kPairs; ++i) {
        // Pair i uses x = 2i and 2i + 1: 0 and 1, then 2 and 3, up to 2999. Within a thread x
        // rises strictly, which the order check relies on.
        stream.push(
            InputEvent::touch(InputEvent::Phase::Began, t + 1, static_cast<float>(2 * i), static_cast<float>(t)));
        stream.push(
            InputEvent::touch(InputEvent::Phase::Ended, t + 1, static_cast<float>(2 * i + 1), static_cast<float>(t)));
        if (i % 100 == 0) stream.push(InputEvent::simple(InputEvent::Kind::Back));
      }
      // Counted after the thread's last push: once done reaches kThreads, an empty queue means
      // nothing more is coming.
      ++done;
    });
  // Frames run all along, as a drawing thread does; the loop ends once every thread is done and drained.
  while (done < kThreads || stream.hasPending()) frame();
  for (std::thread& t : threads) t.join();
  frame();

  // 4 * (3000 + 15) = 12060; each thread presses back at i = 0, 100, ... 1400.
  const uint64_t pushed = kThreads * (2 * kPairs + kPairs / 100);
  const uint64_t dropped = stream.droppedCount() - droppedBefore;
  EXPECT_EQ(seen_.events.size() + dropped, pushed) << "every event is dispatched or counted as dropped";
  std::map<int, float> lastX;
  uint64_t lastFrame = 0;
  for (const InputEvent& e : seen_.events) {
    EXPECT_GE(e.frame, lastFrame) << "frames never go back";
    lastFrame = e.frame;
    if (e.kind != InputEvent::Kind::Touch) continue;
    const int thread = static_cast<int>(e.ys[0]);
    // A thread's first event has no predecessor. Without this test lastX would insert 0, and the
    // first x, also 0, would fail as not greater.
    if (lastX.count(thread)) {
      EXPECT_GT(e.xs[0], lastX[thread]) << "thread " << thread << " kept its order";
    }
    lastX[thread] = e.xs[0];
  }
  // A lost event can break a began/ended pair, so the exact totals, 6000 each, hold only when
  // nothing was dropped.
  if (dropped == 0) {
    EXPECT_EQ(fingers_.began, kThreads * kPairs);
    EXPECT_EQ(fingers_.ended, kThreads * kPairs);
    EXPECT_FALSE(view()->hasLiveTouches());
  }
  // How many presses share a frame, and so count as one, depends on thread timing; no exact number
  // can be expected.
  EXPECT_GT(backs_.backs, 0);
}

TEST_F(InputStreamTest, AFrameDispatchesInArrivalOrderStampsItsFrameAndTakesOneBack) {
  frames(3);
  InputStream& stream = InputStream::shared();
  stream.push(InputEvent::touch(InputEvent::Phase::Began, 3, 10, 10));
  stream.push(InputEvent::simple(InputEvent::Kind::Back));
  stream.push(InputEvent::simple(InputEvent::Kind::Back));
  stream.push(InputEvent::touch(InputEvent::Phase::Moved, 3, 12, 10));
  stream.push(InputEvent::touch(InputEvent::Phase::Ended, 3, 14, 10));
  EXPECT_TRUE(stream.hasPending());
  EXPECT_EQ(Director::shared().getNextFrameDelay(), 0) << "input waiting asks for a frame at once";
  EXPECT_TRUE(fingers_.log.empty()) << "nothing before the frame";
  // Read before frame(): the events carry the number the counter had at that point.
  const uint64_t frameNumber = Director::shared().getTotalFrames();
  frame();
  EXPECT_EQ(fingers_.log, (std::vector<std::string>{"began 3", "moved 3", "ended 3"}));
  EXPECT_EQ(backs_.backs, 1) << "two presses in one frame count as one";
  std::vector<std::string> order;
  for (const InputEvent& e : seen_.events) {
    order.push_back(testing_support::describe(e));
    EXPECT_EQ(e.frame, frameNumber);
  }
  // The listener still sees both presses; they become one on the way to the keypad delegate.
  EXPECT_EQ(order, (std::vector<std::string>{"began 3 10,10", "back", "back", "moved 3 12,10", "ended 3 14,10"}));
  EXPECT_FALSE(stream.hasPending());
}

TEST_F(InputStreamTest, BadEventsAreRefusedAndDroppingCancelsTheFingersDown) {
  InputStream& stream = InputStream::shared();
  const int id = 1;
  const float nan = std::nanf(""), x = 5;
  InputEvent badKey = InputEvent::navigation(NavigationKey::Up);
  // Starts as a valid key event, so the key value is the one thing wrong with it.
  badKey.key = static_cast<NavigationKey>(42);
  const struct {
    const char* what;
    InputEvent event;
  } refused[] = {
      {"a touch at NaN", InputEvent::touches(InputEvent::Phase::Began, 1, &id, &nan, &x)},
      {"a touch without fingers", InputEvent::touches(InputEvent::Phase::Began, 0, &id, &x, &x)},
      {"null arrays", InputEvent::touches(InputEvent::Phase::Began, 1, nullptr, nullptr, nullptr)},
      {"a pointer at infinity", InputEvent::pointer(INFINITY, 0)},
      {"an unknown key", badKey},
      {"a host event as input", InputEvent::simple(InputEvent::Kind::Background)},
  };
  for (const auto& c : refused) EXPECT_FALSE(stream.push(c.event)) << c.what;
  frame();
  EXPECT_TRUE(seen_.events.empty());

  // Delivered in a frame of its own, so that a finger is really down when the queue is dropped.
  stream.push(InputEvent::touch(InputEvent::Phase::Began, 5, 20, 20));
  frame();
  const uint64_t droppedBefore = stream.droppedCount();
  stream.push(InputEvent::touch(InputEvent::Phase::Moved, 5, 30, 30));
  stream.push(InputEvent::simple(InputEvent::Kind::Back));
  stream.dropPending();  // the host paused
  // The move and the back press; the cancel that follows is not counted.
  EXPECT_EQ(stream.droppedCount() - droppedBefore, 2u);
  frame();
  EXPECT_EQ(fingers_.log, (std::vector<std::string>{"began 5", "cancelled 5"}));
  EXPECT_EQ(backs_.backs, 0);
  EXPECT_FALSE(view()->hasLiveTouches());
  stream.push(InputEvent::touch(InputEvent::Phase::Began, 5, 20, 20));
  frame();
  EXPECT_EQ(fingers_.began, 2) << "the finger can go down again";
}

}  // namespace
