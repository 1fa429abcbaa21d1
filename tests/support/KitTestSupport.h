// Shared pieces of the kit's tests: a recording host, a temporary folder, the configured server, and
// waiting for answers from the HTTP worker by running the main-thread queue.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameConfig.h"
#include "ZVAdKitHost.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"
#include "support/MainThreadPump.h"

struct RecordingKitHost {
  std::set<std::string> installed;
  std::string folder;
  std::string rate;  // empty: the host gives no value
  std::vector<std::string> urls, stores, events, alerts;

  void install() {
    zorviks::ZVAdKitHost::Services s;
    s.isInstalledApp = [this](const char* id) { return installed.count(id) > 0; };
    s.kitFolderPath = [this] { return folder; };
    s.openUrl = [this](const char* u) { urls.push_back(u); };
    s.openAppStore = [this](const char* id) { stores.push_back(id); };
    s.showAlert = [this](const char* t, const char* m, const char* b) {
      alerts.push_back(std::string(t) + "|" + m + "|" + b);
    };
    s.event = [this](const char* id, const char* label) { events.push_back(std::string(id) + ":" + label); };
    s.configParams = [this](const char*) -> engine::RefString* {
      return rate.empty() ? nullptr : engine::RefString::create(rate);
    };
    zorviks::ZVAdKitHost::setServices(s);
  }
  ~RecordingKitHost() { zorviks::ZVAdKitHost::resetToBridge(); }
};

// A fresh folder under the test temporary directory, apart from other test processes running at once.
inline std::string freshFolder(const std::string& name) {
  std::string path = testing::TempDir() + name + "-" + std::to_string(getpid());
  std::string cmd = "rm -rf '" + path + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot clear " << path;
  mkdir(path.c_str(), 0700);
  return path;
}

// The shared configuration as the build compiled it, with the featured-games server given (empty: none).
inline void useFeaturedGamesServer(const std::string& server) {
  GameConfig::shared().restoreBuiltIn();
  GameConfig::shared().setFeaturedGamesServer(server);
}
