// The writable folder in the browser: an IndexedDB-backed folder (IDBFS), read in before start-up and
// flushed to IndexedDB after every file written, so that a closed tab keeps the last save.
#pragma once
#include <string>

namespace engine {

class WebStorage {
 public:
  // Mounts the folder and reads what IndexedDB holds into it, then calls ready (on the main thread)
  // with false when the browser keeps nothing (private windows): the game then runs unsaved, told once.
  static void open(const std::string& folder, void (*ready)(bool persistent));
  // Schedules a flush; flushes asked for while one runs are joined into one more after it.
  static void flush();
  // Flushes that finished (a page's tests wait for them).
  static int finishedFlushes();
};

}  // namespace engine
