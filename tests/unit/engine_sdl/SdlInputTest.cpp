// SDL events become the engine's input: touches in drawable pixels with stable ids, the back key,
// background and foreground once each, cancelled touches on leaving, and quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "backends/sdl/SdlInput.h"

using engine::SdlInput;

namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlInput::Sink sink;
    sink.touches = [this](SdlInput::TouchPhase phase, int count, const int* ids, const float* xs, const float* ys) {
      static const char* names[] = {"began", "moved", "ended", "cancelled"};
      for (int i = 0; i < count; ++i)
        log_.push_back(std::string(names[static_cast<int>(phase)]) + " " + std::to_string(ids[i]) + " " +
                       std::to_string(static_cast<int>(xs[i])) + "," + std::to_string(static_cast<int>(ys[i])));
    };
    sink.backKey = [this] { log_.push_back("back"); };
    sink.background = [this] { log_.push_back("background"); };
    sink.foreground = [this] { log_.push_back("foreground"); };
    sink.quit = [this] { log_.push_back("quit"); };
    sink.otherKey = [this](int32_t key) { log_.push_back("key " + std::to_string(key)); };
    input_ = std::make_unique<SdlInput>(sink);
    // A high-density window: 240x400 window units over a 480x800 drawable.
    input_->setSizes(240, 400, 480, 800);
  }

  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    input_->handleEvent(e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input_->handleEvent(e);
  }
  void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    input_->handleEvent(e);
  }
  void key(SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    input_->handleEvent(e);
  }

  std::unique_ptr<SdlInput> input_;
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(SdlInputTest, MouseIsOneTouchInDrawablePixels) {
  mouse(SDL_MOUSEMOTION, 5, 5);  // no button: nothing
  mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  mouse(SDL_MOUSEMOTION, 11, 22);
  mouse(SDL_MOUSEBUTTONUP, 12, 24);
  mouse(SDL_MOUSEBUTTONUP, 12, 24);  // a stray release
  EXPECT_EQ(log_, (Log{"began 0 20,40", "moved 0 22,44", "ended 0 24,48"}));
}

TEST_F(SdlInputTest, FingersGetTheirOwnIdsAndTouchMouseCopiesAreIgnored) {
  finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
  mouse(SDL_MOUSEBUTTONDOWN, 120, 200, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 2002, 0.25f, 0.75f);
  finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 2002, 0.25f, 0.75f);
  finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
  finger(SDL_FINGERMOTION, 1001, 0.1f, 0.1f);  // gone: nothing
  EXPECT_EQ(log_, (Log{"began 1 240,400", "began 2 120,600", "moved 1 240,200", "ended 2 120,600",
                       "ended 1 240,200"}));
}

TEST_F(SdlInputTest, LeavingCancelsTouchesAndBackgroundAndForegroundAlternate) {
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_FOCUS_LOST);    // already in the background
  mouse(SDL_MOUSEBUTTONUP, 10, 10);      // that touch was cancelled
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);    // no touches while away
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);  // already back
  EXPECT_FALSE(input_->inBackground());
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(log_, (Log{"began 0 20,20", "began 1 240,400", "cancelled 0 20,20", "cancelled 1 240,400", "background",
                       "foreground", "background",
                       "foreground"}));
}

TEST_F(SdlInputTest, BackKeysAndOtherKeys) {
  key(SDL_SCANCODE_ESCAPE);
  key(SDL_SCANCODE_BACKSPACE);
  key(SDL_SCANCODE_AC_BACK);
  key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, /*repeat=*/true);
  key(SDL_SCANCODE_F5, SDLK_F5);
  EXPECT_EQ(log_, (Log{"back", "back", "back", "key " + std::to_string(SDLK_F5)}));
}

TEST_F(SdlInputTest, ClosingQuitsOnce) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  input_->handleEvent(e);
  window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(input_->quitRequested());
  EXPECT_EQ(log_, (Log{"quit"}));
}

}  // namespace
