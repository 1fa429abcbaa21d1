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
  var state = Module.fizzletStorage = { path: path, running: false, again: false, flushes: 0, failures: 0 };
  try { FS.mkdirTree(path); } catch (e) {}
  try {
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('fizzlet: no IndexedDB storage: ' + e);
    Module._fizz_storage_opened(0);
    return;
  }
  FS.syncfs(true, function(err) {
    // The true argument loads IndexedDB into memory; flushes pass false for the other direction.
    if (err) console.warn('fizzlet: saved data could not be read: ' + err);
    Module._fizz_storage_opened(err ? 0 : 1);
  });
});

EM_JS(void, fizz_storage_flush, (void), {
  var state = Module.fizzletStorage;
  if (!state) return;
  if (state.running) { state.again = true; return; }
  state.running = true;
  FS.syncfs(false, function done(err) {
    if (err) { state.failures++; console.warn('fizzlet: saving to IndexedDB failed: ' + err); }
    else state.flushes++;
    // Writes made during a sync share one follow-up: three flush requests while one runs cause a
    // single further sync. running stays true throughout, so two syncs never overlap.
    if (state.again) { state.again = false; FS.syncfs(false, done); return; }
    state.running = false;
  });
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
