// Tells the player, once each, that the saved values were restored or reset and that a save failed.
#pragma once
#include <string>

#include "services/SettingsStore.h"

// The settings store hands out what happened to the saved values; this shows each in the alert
// dialog over the running scene as soon as that scene's layer (a PlayerNoticeHost) can take one.
// Nothing waits for the player: a notice that finds no such scene (the splash, the exit) waits.
// The store posts each new notice, so nothing is polled while no notice waits: an idle game sleeps.
class PlayerNotice {
 public:
  // How often a waiting notice looks again for a scene that can take it.
  static constexpr float kCheckInterval = 0.25f;

  // Checks now and at every notice the store posts from now on; while a notice waits, every kCheckInterval s.
  static void start();
  // One check: collects the store's notices and shows the oldest waiting one if the scene can take it.
  static void check();
  // Takes what the store has to tell into the queue, without showing anything.
  static void collect();
  // Notices collected but not shown yet.
  static size_t pendingCount();
  // A failed save's text names its cause (what the store saw when the notice was collected).
  static std::string textFor(engine::SettingsStore::Notice notice, bool chinese,
                             engine::SettingsStore::SaveFailure cause = engine::SettingsStore::SaveFailure::kOther);
};
