// SDL input bound to the running engine: a resized window keeps the show-all layout, the back key
// reaches key handlers in the next frame, background and foreground reach the application.
#include <gtest/gtest.h>

#include "backends/sdl/SdlInput.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeypadDispatcher.h"

using namespace engine;

namespace {

struct BackCounter : KeypadDelegate {
  int backs = 0;
  void keyBackClicked() override { ++backs; }
};

struct LifecycleApp : Application {
  std::vector<std::string> calls;
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

class EngineSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GLView::shared()->setFrameSize(480, 800);
    GLView::shared()->setDesignResolutionSize(480, 800, ResolutionPolicy::ShowAll);
    Director::shared().setView(GLView::shared());
  }
  void TearDown() override { Director::shared().reset(); }
  SdlInput::Sink sink_ = SdlInput::engineSink();
};

TEST_F(EngineSinkTest, AResizedWindowKeepsTheWholeDesignAreaUndistorted) {
  struct Case {
    int w, h;
    Rect viewport;
  } cases[] = {
      {800, 800, Rect(160, 0, 480, 800)},   // wider: bars left and right
      {480, 1000, Rect(0, 100, 480, 800)},  // taller: bars above and below
      {960, 1600, Rect(0, 0, 960, 1600)},   // same shape, twice the size
  };
  for (const Case& c : cases) {
    sink_.resized(c.w, c.h);
    EXPECT_EQ(GLView::shared()->getFrameSize(), Size(c.w, c.h));
    EXPECT_EQ(GLView::shared()->getViewPortRect(), c.viewport) << c.w << "x" << c.h;
  }
}

TEST_F(EngineSinkTest, TheBackKeyReachesHandlersInTheNextFrame) {
  BackCounter counter;
  Director::shared().getKeypadDispatcher()->addDelegate(&counter);
  sink_.input(InputEvent::simple(InputEvent::Kind::Back));
  EXPECT_EQ(counter.backs, 0) << "queued, not delivered from inside the event";
  Director::shared().mainLoop(1.0f / 60.0f);
  EXPECT_EQ(counter.backs, 1);
  Director::shared().getKeypadDispatcher()->removeDelegate(&counter);
}

TEST_F(EngineSinkTest, LeavingAndReturningCallTheApplication) {
  LifecycleApp app;
  sink_.background();
  sink_.foreground();
  EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
  sink_.quit();
  EXPECT_TRUE(Director::shared().isEnded());
}

}  // namespace
