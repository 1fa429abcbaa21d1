// The browser page's program: gives the library its world through the C API (content preloaded under
// /Resources, saves in IndexedDB under /fizzlet, the browser's language, the console as log, Web Audio,
// the page's JavaScript host), opens the WebGL canvas and drives one frame per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "EngineAudioCallbacks.h"
#include "WebHostCallbacks.h"
#include "backends/web/WebAudioEngine.h"
#include "backends/web/WebCanvas.h"
#include "backends/web/WebInput.h"
#include "backends/web/WebStorage.h"
#include "base/Log.h"
#include "fizzlet/fizzlet.h"

using namespace engine;

namespace {

const char* const kCanvas = "#canvas";
const char* const kContentFolder = "/Resources";
const char* const kDataFolder = "/fizzlet";
// The page's drawing buffer: the 480 × 800 profile, the one whose content the page carries. The page's
// style scales the canvas to the window.
constexpr int kWidth = 480;
constexpr int kHeight = 800;

std::unique_ptr<WebCanvas> gCanvas;
std::unique_ptr<WebInput> gInput;
bool gEnded = false;
bool gContextLost = false;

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

// Frame statistics for the page (and its tests): frames, the time spent in them, the longest one, and
// the time from one frame's start to the next's (the rate the browser gives).
EM_JS(void, fizz_page_frame, (double start, double ms), {
  var s = Module.fizzletStats || (Module.fizzletStats = { frames: 0, totalMs: 0, maxMs: 0, intervalMs: 0, last: 0 });
  if (s.frames > 0) s.intervalMs += start - s.last;
  s.last = start;
  s.frames++; s.totalMs += ms; if (ms > s.maxMs) s.maxMs = ms;
});

EM_JS(void, fizz_page_started, (const char* adKitFolder, int persistent), {
  Module.fizzletAdKitFolder = UTF8ToString(adKitFolder);
  Module.fizzletPersistent = !!persistent;
  if (Module.onFizzletStarted) Module.onFizzletStarted();
});

EM_JS(void, fizz_page_ended, (void), {
  if (Module.onFizzletEnded) Module.onFizzletEnded();
});
// clang-format on

void frame() {
  if (fizzlet_has_ended()) {
    // The back key on the main menu ended the game; the records were saved and the host told.
    if (!gEnded) {
      gEnded = true;
      emscripten_cancel_main_loop();
      fizz_page_ended();
    }
    return;
  }
  // The loss shows at once, its event only later: no frame may try to rebuild on a lost context.
  if (gContextLost || (gCanvas && gCanvas->isContextLost()) || (gInput && gInput->inBackground())) return;
  const double start = emscripten_get_now();
  fizzlet_frame();
  fizz_page_frame(start, emscripten_get_now() - start);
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
  fizzlet_surface_created(kWidth, kHeight);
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
}

void storageReady(bool persistent) {
  startLibrary();
  gCanvas = WebCanvas::create(kCanvas, kWidth, kHeight);
  if (!gCanvas) return;  // logged: the page shows that it needs WebGL
  // The tab's visibility reaches the game through the C API, as a phone's does; touches and keys go into
  // the engine's input stream by the translator's rules.
  WebInput::Sink sink = WebInput::engineSink();
  sink.background = [] { fizzlet_pause(); };
  sink.foreground = [] { fizzlet_resume(); };
  gInput = std::make_unique<WebInput>(kCanvas, kWidth, kHeight, sink);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, contextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, contextRestored);
  fizzlet_surface_created(kWidth, kHeight);
  fizz_page_started((std::string(kDataFolder) + "/ZVAdKit").c_str(), persistent ? 1 : 0);
  emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace

// clang-format off
EM_JS(void, fizz_page_version, (const char* version), { Module.fizzletVersion = UTF8ToString(version); });
// clang-format on

int main() {
  fizz_page_version(FIZZ_VERSION);
  // The saves are read in first: the game starts only once IndexedDB has answered.
  WebStorage::open(kDataFolder, storageReady);
  return 0;
}
