// SDL events become the engine's input events: touches in drawable pixels with stable ids, the back key,
// background and foreground once each, cancelled touches on leaving, and quitting.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/SdlInput.h"
#include "support/InputEventText.h"

using engine::SdlInput;

namespace {

// Feeds hand-made SDL events straight to handleEvent and compares what the sink receives, kept as
// short texts in log_, with the expected list. The helpers fill in the fields for one kind of
// event each. The drawable is twice the window in both directions, so mouse positions come out
// doubled, while finger positions are fractions of 480 by 800. Held touches and being in the
// background carry over between events, so their order is part of a test. The last test compares
// the same keys sent through InputTranslator under their DOM names.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlInput::Sink sink;
    sink.input = [this](const engine::InputEvent& e) {
      // Hover moves are left out unless a test asks for them, so that logs about touches hold only
      // touches.
      if (e.kind != engine::InputEvent::Kind::Pointer || logHover_) log_.push_back(testing_support::describe(e));
    };
    sink.background = [this] { log_.push_back("background"); };
    sink.foreground = [this] { log_.push_back("foreground"); };
    sink.quit = [this] { log_.push_back("quit"); };
    sink.otherKey = [this](int32_t key) { log_.push_back("key " + std::to_string(key)); };
    sink.toggleFullscreen = [this] { log_.push_back("fullscreen"); };
    input_ = std::make_unique<SdlInput>(sink);
    // A high-density window: 240x400 window units over a 480x800 drawable.
    input_->setSizes(240, 400, 480, 800);
  }

  // Passing SDL_TOUCH_MOUSEID as which marks the event as a mouse copy that SDL makes from a
  // finger.
  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the position has to go into the member that belongs to the type.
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
  // x and y run from 0 to 1 across the window: 0.25 and 0.75 become 120 and 600 in the drawable.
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
  // Keys for the game are recognised by scancode, so most calls leave sym unknown. sym is what the
  // otherKey callback receives.
  void key(SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    input_->handleEvent(e);
  }

  std::unique_ptr<SdlInput> input_;
  std::vector<std::string> log_;
  bool logHover_ = false;
};

using Log = std::vector<std::string>;

// The mouse has touch id 0, and (10, 20) becomes 20,40. A move or release without a held button
// makes no touch event.
TEST_F(SdlInputTest, MouseIsOneTouchInDrawablePixels) {
  mouse(SDL_MOUSEMOTION, 5, 5);  // no button: nothing
  mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  mouse(SDL_MOUSEMOTION, 11, 22);
  mouse(SDL_MOUSEBUTTONUP, 12, 24);
  mouse(SDL_MOUSEBUTTONUP, 12, 24);  // a stray release
  EXPECT_EQ(log_, (Log{"began 0 20,40", "moved 0 22,44", "ended 0 24,48"}));
}

// Fingers get small ids from 1 in the order they land, in place of SDL's own numbers, and keep
// them until they lift. The mouse copy is dropped, or one finger would count as two touches.
TEST_F(SdlInputTest, FingersGetTheirOwnIdsAndTouchMouseCopiesAreIgnored) {
  finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
  mouse(SDL_MOUSEBUTTONDOWN, 120, 200, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 2002, 0.25f, 0.75f);
  finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 2002, 0.25f, 0.75f);
  finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
  finger(SDL_FINGERMOTION, 1001, 0.1f, 0.1f);  // gone: nothing
  EXPECT_EQ(log_, (Log{"began 1 240,400", "began 2 120,600", "moved 1 240,200", "ended 2 120,600", "ended 1 240,200"}));
}

TEST_F(SdlInputTest, LeavingCancelsTouchesAndBackgroundAndForegroundAlternate) {
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  // The touches are cancelled before the background call, so the game can let go of them first.
  // One departure can bring several window events, and only the first counts.
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_FOCUS_LOST);  // already in the background
  mouse(SDL_MOUSEBUTTONUP, 10, 10);    // that touch was cancelled
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // no touches while away
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);  // already back
  EXPECT_FALSE(input_->inBackground());
  // A second round, by focus alone, shows that the state was reset and that neither call is
  // limited to one per run.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(log_, (Log{"began 0 20,20", "began 1 240,400", "cancelled 0 20,20", "cancelled 1 240,400", "background",
                       "foreground", "background", "foreground"}));
}

// Three different keys mean back. A repeat of a held Escape adds nothing, and F5, which the game
// does not use, goes to otherKey with its keycode.
TEST_F(SdlInputTest, BackKeysAndOtherKeys) {
  key(SDL_SCANCODE_ESCAPE);
  key(SDL_SCANCODE_BACKSPACE);
  key(SDL_SCANCODE_AC_BACK);
  key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, /*repeat=*/true);
  key(SDL_SCANCODE_F5, SDLK_F5);
  EXPECT_EQ(log_, (Log{"back", "back", "back", "key " + std::to_string(SDLK_F5)}));
}

// Closing the last window makes SDL send both a close event and SDL_QUIT, so the second must not
// call quit again. The flag stays set for the caller to ask.
TEST_F(SdlInputTest, ClosingQuitsOnce) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  input_->handleEvent(e);
  window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(input_->quitRequested());
  EXPECT_EQ(log_, (Log{"quit"}));
}

}  // namespace

// Direction keys go on working while held, as the repeated Down and D show, but Tab, Enter and F11
// act once for each press. Modifiers change the meaning: Shift turns Tab into previous, and Alt
// turns Enter into the fullscreen switch.
TEST_F(SdlInputTest, KeyboardPlayKeysAndFullscreen) {
  const struct {
    SDL_Scancode code;
    Uint16 mod;
    bool repeat;
    const char* expected;  // nullptr: nothing
  } cases[] = {
      {SDL_SCANCODE_UP, KMOD_NONE, false, "nav up"},
      {SDL_SCANCODE_W, KMOD_NONE, false, "nav up"},
      {SDL_SCANCODE_DOWN, KMOD_NONE, true, "nav down"},
      {SDL_SCANCODE_S, KMOD_NONE, false, "nav down"},
      {SDL_SCANCODE_LEFT, KMOD_NONE, false, "nav left"},
      {SDL_SCANCODE_A, KMOD_NONE, false, "nav left"},
      {SDL_SCANCODE_RIGHT, KMOD_NONE, false, "nav right"},
      {SDL_SCANCODE_D, KMOD_NONE, true, "nav right"},
      {SDL_SCANCODE_TAB, KMOD_NONE, false, "nav next"},
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, false, "nav previous"},
      {SDL_SCANCODE_RETURN, KMOD_NONE, false, "nav activate"},
      {SDL_SCANCODE_SPACE, KMOD_NONE, false, "nav activate"},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, false, "nav activate"},
      {SDL_SCANCODE_RETURN, KMOD_NONE, true, nullptr},  // a held Enter presses once
      {SDL_SCANCODE_TAB, KMOD_NONE, true, nullptr},
      {SDL_SCANCODE_F11, KMOD_NONE, false, "fullscreen"},
      {SDL_SCANCODE_RETURN, KMOD_LALT, false, "fullscreen"},
      {SDL_SCANCODE_F11, KMOD_NONE, true, nullptr},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, false, "back"},
  };
  for (const auto& c : cases) {
    // All rows share one SdlInput, so only the log is cleared between them.
    log_.clear();
    key(c.code, SDLK_UNKNOWN, c.repeat, c.mod);
    EXPECT_EQ(log_, c.expected ? Log{c.expected} : Log{}) << SDL_GetScancodeName(c.code) << " mod " << c.mod;
  }
  // Away from the screen, keys reach no game.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  // Losing the focus has itself logged "background", which must go before the key is tried.
  log_.clear();
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log_, Log{});
}

// Hover positions are scaled like touches, 5,6 to 10,12, but carry no touch id. While the button
// is held the same motion is reported as a moved touch and not as a pointer.
TEST_F(SdlInputTest, PointerMovesWithoutAButtonAreHover) {
  logHover_ = true;
  mouse(SDL_MOUSEMOTION, 5, 6);
  mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  mouse(SDL_MOUSEMOTION, 11, 22);  // a drag: a touch, not hover
  mouse(SDL_MOUSEBUTTONUP, 12, 24);
  mouse(SDL_MOUSEMOTION, 7, 8, SDL_TOUCH_MOUSEID);  // a finger's copy
  EXPECT_EQ(log_, (Log{"pointer 10,12", "began 0 20,40", "moved 0 22,44", "ended 0 24,48"}));
}

// The desktop's keys and the page's (the DOM codes its events carry, which the page hands on as they
// are) make the same events; keys neither knows reach no game.
TEST_F(SdlInputTest, SdlKeysAndThePagesKeysMakeTheSameEvents) {
  const struct {
    SDL_Scancode sdl;
    const char* dom;
    bool shift, repeat;
  } cases[] = {
      {SDL_SCANCODE_UP, "ArrowUp", false, false},
      {SDL_SCANCODE_W, "KeyW", false, true},
      {SDL_SCANCODE_DOWN, "ArrowDown", false, true},
      {SDL_SCANCODE_S, "KeyS", false, false},
      {SDL_SCANCODE_LEFT, "ArrowLeft", false, false},
      {SDL_SCANCODE_A, "KeyA", false, false},
      {SDL_SCANCODE_RIGHT, "ArrowRight", false, false},
      {SDL_SCANCODE_D, "KeyD", false, false},
      {SDL_SCANCODE_TAB, "Tab", false, false},
      {SDL_SCANCODE_TAB, "Tab", true, false},
      {SDL_SCANCODE_TAB, "Tab", false, true},
      {SDL_SCANCODE_RETURN, "Enter", false, false},
      {SDL_SCANCODE_RETURN, "Enter", false, true},
      {SDL_SCANCODE_KP_ENTER, "NumpadEnter", false, false},
      {SDL_SCANCODE_SPACE, "Space", false, false},
      {SDL_SCANCODE_ESCAPE, "Escape", false, false},
      {SDL_SCANCODE_ESCAPE, "Escape", false, true},
      {SDL_SCANCODE_BACKSPACE, "Backspace", false, false},
      {SDL_SCANCODE_AC_BACK, "BrowserBack", false, false},
      {SDL_SCANCODE_Q, "KeyQ", false, false},
  };
  // With no callback a key such as Q leaves the SDL log empty. Otherwise it would add a "key" line
  // that the page's translator has no match for.
  input_->sink().otherKey = nullptr;  // the desktop's own developer keys are not the game's
  for (const auto& c : cases) {
    log_.clear();
    key(c.sdl, SDLK_UNKNOWN, c.repeat, c.shift ? KMOD_LSHIFT : KMOD_NONE);
    const Log fromSdl = log_;
    Log fromPage;
    // A new translator and log for each row, so that nothing carries over. The callback refers to
    // fromPage, which is declared first and so outlives it.
    engine::InputTranslator page(
        [&](const engine::InputEvent& e) { fromPage.push_back(testing_support::describe(e)); });
    const bool taken = page.keyDown(c.dom, c.shift, c.repeat);
    EXPECT_EQ(fromSdl, fromPage) << c.dom << (c.shift ? " shift" : "") << (c.repeat ? " repeat" : "");
    // codeName sees only the scancode, not the repeat flag. A held Enter makes no event, yet the
    // page must be told it is taken, just as for the first press.
    EXPECT_EQ(taken, SdlInput::codeName(c.sdl) != nullptr) << c.dom << ": the page keeps what the game takes";
  }
}
