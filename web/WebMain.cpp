// The browser page's program: gives the library its world through the C API (content unpacked under
// /Resources by the page, saves in IndexedDB under /fizzlet, the browser's language, the console as log,
// Web Audio, the page's JavaScript host), opens the WebGL canvas at the size the page chose and draws only
// when the library says a frame is due.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "DataSource.h"
#include "EngineAudioCallbacks.h"
#include "ResolutionHelper.h"
#include "WebHostCallbacks.h"
#include "backends/web/WebAudioEngine.h"
#include "backends/web/WebCanvas.h"
#include "backends/web/WebInput.h"
#include "backends/web/WebStorage.h"
#include "base/Log.h"
#include "core/Director.h"
#include "fizzlet/fizzlet.h"

using namespace engine;

namespace {

const char* const kCanvas = "#canvas";
const char* const kContentFolder = "/Resources";
const char* const kDataFolder = "/fizzlet";
// With nothing due, the loop still looks in this often: answers posted from the browser's own callbacks
// (HTTP) wait in the main-thread queue, which the delay then reports.
constexpr int kIdleCheckMs = 1000;
// The director's frame interval (1/60 s) in whole milliseconds, as the delay is given.
constexpr int kFrameMs = 17;

std::unique_ptr<WebCanvas> gCanvas;
std::unique_ptr<WebInput> gInput;
bool gContextLost = false;
// The loop: a frame asked of the browser, or a timer until the next check.
bool gFrameAsked = false;
long gTimer = 0;
bool gTimerRunsFrame = false;
bool gMoving = false;
bool gInputSinceSave = false;

// clang-format off
EM_JS(char*, fizz_page_language, (void), {
  var l = (typeof navigator !== 'undefined' && navigator.language) ? navigator.language : "";
  var size = lengthBytesUTF8(l) + 1, p = _malloc(size);
  stringToUTF8(l, p, size);
  return p;
});

EM_JS(void, fizz_page_console, (int level, const char* line), {
  var text = 'fizzlet: ' + UTF8ToString(line);
  if (level >= 6) console.error(text); else if (level == 5) console.warn(text); else console.log(text);
});

// Frame statistics for the page (and its tests): frames run and drawn, the time spent in them, the
// longest one, and the time from one frame's start to the next's.
EM_JS(void, fizz_page_frame, (double start, double ms, int drawn), {
  var s = Module.fizzletStats ||
          (Module.fizzletStats = { frames: 0, drawn: 0, totalMs: 0, maxMs: 0, intervalMs: 0, last: 0 });
  if (s.frames > 0) s.intervalMs += start - s.last;
  s.last = start;
  s.frames++; s.totalMs += ms; if (ms > s.maxMs) s.maxMs = ms;
  if (drawn) { s.drawn++; if (window.fizzletLoader) fizzletLoader.frameDrawn(); }
});

// What the loop was told last (ms; -1 nothing due) and the saves made at a settle, for the page's tests.
EM_JS(void, fizz_page_delay, (int delayMs, int saved), {
  var s = Module.fizzletStats;
  if (!s) return;
  s.delayMs = delayMs;
  if (saved) s.settleSaves = (s.settleSaves || 0) + 1;
});

EM_JS(void, fizz_page_started, (const char* adKitFolder, int persistent), {
  Module.fizzletAdKitFolder = UTF8ToString(adKitFolder);
  Module.fizzletPersistent = !!persistent;
  if (window.fizzletLoader) fizzletLoader.started(!!persistent);
});

EM_JS(void, fizz_page_no_webgl, (void), {
  if (window.fizzletLoader) fizzletLoader.noWebGL();
});

EM_JS(int, fizz_page_buffer_width, (void), {
  return (window.fizzletLoader && fizzletLoader.state.buffer) ? fizzletLoader.state.buffer.width : 480;
});
EM_JS(int, fizz_page_buffer_height, (void), {
  return (window.fizzletLoader && fizzletLoader.state.buffer) ? fizzletLoader.state.buffer.height : 800;
});
// clang-format on

void schedule();
void wake();

void runFrame() {
  // The loss shows at once, its event only later: no frame may try to rebuild on a lost context.
  if (gContextLost || (gCanvas && gCanvas->isContextLost()) || (gInput && gInput->inBackground())) return;
  const double start = emscripten_get_now();
  const int drawn = fizzlet_frame();
  fizz_page_frame(start, emscripten_get_now() - start, drawn == 1 ? 1 : 0);
  // The back key on the main menu asks the host to leave; the game has saved, and a page cannot leave:
  // the request is withdrawn before the delay is asked, and the menu stays, playable.
  if (fizzlet_has_ended()) {
    Director::shared().withdrawEnd();
    logInfo("web: the game asked to leave; a page stays on its main menu");
  }
}

EM_BOOL animationFrame(double, void*) {
  gFrameAsked = false;
  runFrame();
  schedule();
  return EM_FALSE;
}

void timerFired(void*) {
  gTimer = 0;
  if (gTimerRunsFrame) {
    gTimerRunsFrame = false;
    gFrameAsked = true;
    emscripten_request_animation_frame(animationFrame, nullptr);
    return;
  }
  schedule();
}

// Asks the library when the next frame is due: at the next display refresh, after a pause (a slow
// decoration), or not until something happens (a touch, a key, a host answer wakes the loop).
void schedule() {
  if (gFrameAsked || gTimer || !gCanvas) return;
  if (gInput && gInput->inBackground()) return;  // a hidden tab draws nothing; showing it wakes the loop
  const int delayMs = fizzlet_next_frame_delay();
  // Due within a frame interval: something moves, and the next display refresh draws it.
  const bool moving = delayMs >= 0 && delayMs <= kFrameMs;
  // A settled board, purchase or fish change after the player acted is saved at once, as the desktop
  // saves: a tab killed without its leave events keeps the last move.
  const bool save = gMoving && !moving && gInputSinceSave;
  if (save) {
    gInputSinceSave = false;
    DataSource::saveDataSource();
  }
  fizz_page_delay(delayMs, save ? 1 : 0);
  gMoving = moving;
  if (moving) {
    gFrameAsked = true;
    emscripten_request_animation_frame(animationFrame, nullptr);
    return;
  }
  gTimerRunsFrame = delayMs > 0 && delayMs <= kIdleCheckMs;
  gTimer = emscripten_set_timeout(timerFired, gTimerRunsFrame ? delayMs : kIdleCheckMs, nullptr);
}

void wake() {
  gInputSinceSave = true;
  if (gTimer) {
    emscripten_clear_timeout(gTimer);
    gTimer = 0;
    gTimerRunsFrame = false;
  }
  schedule();
  // Input reaches the library only after this event's own handlers ran: a frame is asked anyway.
  if (!gFrameAsked && gCanvas && !(gInput && gInput->inBackground())) {
    gFrameAsked = true;
    emscripten_request_animation_frame(animationFrame, nullptr);
  }
}

// A lost WebGL context (a GPU reset, a browser reclaiming memory) is a recreated surface, as on Android:
// the surface-ready entry runs again once the browser gives the context back, and every texture is
// uploaded anew.
EM_BOOL contextLost(int, const void*, void*) {
  gContextLost = true;
  logWarning("web: the WebGL context was lost; drawing resumes when the browser restores it");
  return EM_TRUE;
}

EM_BOOL contextRestored(int, const void*, void*) {
  gContextLost = false;
  fizzlet_surface_created(gCanvas->width(), gCanvas->height());
  wake();
  return EM_TRUE;
}

void pageLog(void*, int level, const char* line) {
  fizz_page_console(level, line);
}

// The page's world, once the saves are read in.
void startLibrary() {
  char* language = fizz_page_language();
  static WebAudioEngine audio;
  static const fizzlet_audio_callbacks sound = engineAudioCallbacks(&audio);
  fizzlet_start_info info{};
  info.struct_size = sizeof info;
  info.content_folder = kContentFolder;
  info.writable_folder = kDataFolder;
  info.language = language;
  info.log = pageLog;
  info.audio = "host";
  info.audio_callbacks = &sound;
  info.host_callbacks = webHostCallbacks();
  fizzlet_start(&info);
  free(language);
  // "?record" in the page's address records the game from its start, for a bug report (the page's "Save
  // recording" button hands it over); a running recording asks for every frame, so the page never rests.
  if (EM_ASM_INT({ return new URLSearchParams(location.search).has('record') ? 1 : 0; })) fizzlet_record_start(nullptr);
}

void storageReady(bool persistent) {
  startLibrary();
  gCanvas = WebCanvas::create(kCanvas, fizz_page_buffer_width(), fizz_page_buffer_height());
  if (!gCanvas) {
    fizz_page_no_webgl();  // logged; the page says what is missing
    return;
  }
  // The tab's visibility reaches the game through the C API, as a phone's does; touches and keys go into
  // the engine's input stream by the translator's rules.
  WebInput::Sink sink = WebInput::engineSink();
  sink.background = [] { fizzlet_pause(); };
  sink.foreground = [] {
    fizzlet_resume();
    wake();
  };
  gInput = std::make_unique<WebInput>(kCanvas, gCanvas->width(), gCanvas->height(), sink);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, contextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, contextRestored);
  fizzlet_surface_created(gCanvas->width(), gCanvas->height());
  fizz_page_started((std::string(kDataFolder) + "/ZVAdKit").c_str(), persistent ? 1 : 0);
  schedule();
}

}  // namespace

extern "C" {

// The profile the game's own rule chooses for a drawing buffer of w × h pixels: its folder and design
// size ("7201280 720 1280"), for the page to fetch that profile's content and shape the canvas.
EMSCRIPTEN_KEEPALIVE const char* fizzlet_page_profile(int w, int h) {
  static std::string answer;
  const ResolutionType type = ResolutionHelper::chooseResolutionType(static_cast<float>(w), static_cast<float>(h));
  const Size design = ResolutionHelper::designResolutionFor(type);
  answer = std::string(ResolutionHelper::searchDirectoryFor(type)) + " " +
           std::to_string(static_cast<int>(design.width)) + " " + std::to_string(static_cast<int>(design.height));
  return answer.c_str();
}

// Something happened that may need a frame (input, a host answer, the tab shown): ask again now.
EMSCRIPTEN_KEEPALIVE void fizzlet_page_wake() {
  wake();
}

// The page resized the canvas's drawing buffer (a turned phone, a resized window); the profile stays.
EMSCRIPTEN_KEEPALIVE void fizzlet_page_resize(int w, int h) {
  if (!gCanvas || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    logWarning("web: a canvas size of %dx%d refused", w, h);
    return;
  }
  if (!gCanvas->resize(w, h)) return;
  fizzlet_surface_changed(w, h);
  wake();
}

}  // extern "C"

// clang-format off
EM_JS(void, fizz_page_version, (const char* version), { Module.fizzletVersion = UTF8ToString(version); });
// clang-format on

int main() {
  fizz_page_version(FIZZ_VERSION);
  // The saves are read in first: the game starts only once IndexedDB has answered.
  WebStorage::open(kDataFolder, storageReady);
  return 0;
}
