// IDBFS through Emscripten's FS: mount, populate, and write-behind flushes joined while one runs.
#include "backends/web/WebStorage.h"

#include <emscripten.h>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace {

// Keeps a folder in memory and copies it to and from IndexedDB. open() stores this callback, hooks
// file writes to flush() and mounts the folder; the page then reports through fizz_storage_opened
// whether saves will persist. There is one slot, so a second open() replaces the callback.
void (*gReady)(bool) = nullptr;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void fizz_storage_opened(int persistent) {
  if (!persistent) engine::logWarning("web: the browser keeps no saves here; this game is not saved");
  if (gReady) gReady(persistent != 0);
}

}  // extern "C"

// clang-format off
EM_JS(void, fizz_storage_mount, (const char* folder), {
  var path = UTF8ToString(folder);
  var state = Module.fizzletStorage = { path: path, mounted: false, running: false, again: false, flushes: 0, failures: 0 };
  try { FS.mkdirTree(path); } catch (e) {}
  // No IndexedDB at all (some private modes, a setting): IDBFS would assert at its first use, so the
  // folder stays in memory and the game runs unsaved.
  var idb = null;
  try { idb = window.indexedDB || null; } catch (e) { idb = null; }
  if (!idb) {
    console.warn('fizzlet: this browser gives no IndexedDB; the game is not saved');
    setTimeout(function() { Module._fizz_storage_opened(0); }, 0);
    return;
  }
  try {
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('fizzlet: no IndexedDB storage: ' + e);
    setTimeout(function() { Module._fizz_storage_opened(0); }, 0);
    return;
  }
  var answered = false;
  var answer = function(ok) {
    if (answered) return;
    answered = true;
    state.mounted = ok;
    Module._fizz_storage_opened(ok ? 1 : 0);
  };
  try {
    FS.syncfs(true, function(err) {
      if (err) console.warn('fizzlet: saved data could not be read (storage blocked?): ' + err);
      answer(!err);
    });
  } catch (e) {
    console.warn('fizzlet: IndexedDB refused: ' + e);
    answer(false);
  }
});

EM_JS(void, fizz_storage_flush, (void), {
  var state = Module.fizzletStorage;
  if (!state || !state.mounted) return;
  if (state.running) { state.again = true; return; }
  state.running = true;
  var done = function(err) {
    if (err) {
      state.failures++;
      console.warn('fizzlet: saving to IndexedDB failed: ' + err);
      // Told once on the page, as the game tells a failed save.
      if (state.failures === 1 && window.fizzletLoader) fizzletLoader.saveFailed();
    } else state.flushes++;
    if (state.again) { state.again = false; sync(); return; }
    state.running = false;
  };
  var sync = function() {
    try { FS.syncfs(false, done); } catch (e) { done(e); }
  };
  sync();
});

EM_JS(int, fizz_storage_flushes, (void), {
  return Module.fizzletStorage ? Module.fizzletStorage.flushes : 0;
});
// clang-format on

namespace engine {

void WebStorage::open(const std::string& folder, void (*ready)(bool)) {
  // Must be set before mounting, since a failed mount reports back before open() returns.
  gReady = ready;
  FileUtils::shared().setAfterWriteHook([](const std::string&) { flush(); });
  fizz_storage_mount(folder.c_str());
}

void WebStorage::flush() {
  fizz_storage_flush();
}

int WebStorage::finishedFlushes() {
  return fizz_storage_flushes();
}

}  // namespace engine
