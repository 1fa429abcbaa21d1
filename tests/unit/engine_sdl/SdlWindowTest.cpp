// The window on SDL's offscreen driver: a recreated window (a lost GL context) keeps the player's
// fullscreen choice and its windowed size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/SdlWindow.h"

using engine::SdlWindow;

TEST(SdlWindow, RecreatingKeepsFullscreenAndTheWindowedSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlWindow::Options options;
  options.width = 480;
  options.height = 800;
  options.hiddenUntilFirstSwap = false;
  std::unique_ptr<SdlWindow> window = SdlWindow::create(options);
  if (!window) GTEST_SKIP() << "no offscreen window with a GLES2 context here";
  auto size = [&window] {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    return std::make_pair(w, h);
  };

  struct Step {
    const char* what;
    bool fullscreenBefore;  // switched on before the window is recreated
  };
  for (const Step& step : {Step{"windowed", false}, Step{"fullscreen", true}, Step{"windowed again", false}}) {
    window->setFullscreen(step.fullscreenBefore);
    ASSERT_EQ(window->isFullscreen(), step.fullscreenBefore) << step.what << ": the driver switches";
    ASSERT_TRUE(window->recreate()) << step.what;
    EXPECT_EQ(window->isFullscreen(), step.fullscreenBefore) << step.what << ": the choice survives";
    if (!step.fullscreenBefore) {
      EXPECT_EQ(size(), std::make_pair(480, 800)) << step.what << ": the windowed size";
    }
  }
}
