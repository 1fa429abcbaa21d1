// The game scene's busiest frames: the player quits and every cat on the board bursts, drawn
// offscreen through GLES2. The profile is fixed per process: FIZZ_BENCH_PROFILE=720x1280 picks the
// large one, anything else 480x800. Run from the build folder (the content is read from Resources/).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DataSource.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "MainMenuLayer.h"
#include "StarLayer.h"
#include "backends/sdl/SdlWindow.h"
#include "core/Director.h"
#include "core/FramePacer.h"
#include "nodes/Scene.h"
#include "render/gles/Gles2Renderer.h"
#include "support/OffscreenGame.h"
#include "support/OffscreenWindow.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Frames measured after each quit: the bursts start at once and their particles live on.
constexpr int kFramesPerQuit = 30;

struct Boot {
  std::unique_ptr<SdlWindow> window;
  bool ok = false;
};

Boot& boot() {
  static Boot b = [] {
    Boot result;
    const char* profile = std::getenv("FIZZ_BENCH_PROFILE");
    const bool large = profile && std::string(profile) == "720x1280";
    offscreen::GameBoot game;
    game.width = large ? 720 : 480;
    game.height = large ? 1280 : 800;
    game.dataDir = "/tmp/fizz_bench_gamescene/";
    game.frames = 40;
    result.window = offscreen::openWindow(game.width, game.height);
    if (!result.window) return result;
    result.ok = offscreen::bootGame(game);
    return result;
  }();
  return b;
}

GameLayer* runningGameLayer() {
  Scene* scene = Director::shared().getRunningScene();
  if (!scene || scene->getChildrenCount() != 1) return nullptr;
  return dynamic_cast<GameLayer*>(scene->getChildren()[0]);
}

// A fresh game played up to its first move, then quit: the board's picture bursts away.
bool startAndQuit() {
  GameData* game = new GameData();
  DataSource::sharedDataSource()->getGameUser()->setCurrentGame(game);
  game->release();
  Director::shared().replaceScene(GameLayer::scene());
  for (int i = 0; i < 60 * 12; ++i) {
    Director::shared().mainLoop(kStep);
    GameLayer* layer = runningGameLayer();
    if (layer && layer->getStarLayer() && !layer->getStarLayer()->getIsLock()) {
      layer->pauseAction(nullptr);
      glFinish();  // the set-up frames' drawing is not the measured frames' work
      return true;
    }
  }
  return false;
}

void BM_GameSceneLeavingTheBoard(benchmark::State& state) {
  if (!boot().ok) {
    state.SkipWithError("no GLES2 context or content");
    return;
  }
  // One unmeasured round first: textures and text pictures are made on their first use.
  static bool warm = [] {
    const bool started = startAndQuit();
    for (int i = 0; i < 60 * 4; ++i) Director::shared().mainLoop(kStep);
    return started;
  }();
  (void)warm;
  std::vector<double> times;
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      const bool started = startAndQuit();
      state.ResumeTiming();
      if (!started) {
        state.SkipWithError("the board never unlocked");
        return;
      }
      framesLeft = kFramesPerQuit;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Director::shared().mainLoop(kStep);
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1000.0);
    --framesLeft;
  }
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["min_ms"] = times.front();
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["max_ms"] = times.back();
  state.counters["quads"] = static_cast<double>(Director::shared().getRenderer()->quadsThisFrame());
}

BENCHMARK(BM_GameSceneLeavingTheBoard)->UseManualTime()->Iterations(3 * kFramesPerQuit)->Unit(benchmark::kMillisecond);

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The idle main menu once its items are shown, paced as the player paces it: a frame pacer on a simulated
// clock asks the director when the next frame is due and sleeps (costing nothing) until then, so that
// frames_per_s and cpu_percent are what the run itself drew and used over its simulated seconds. The
// times are those of the frames that drew; cpu counts every thread of the process (the rasteriser's too).
void BM_MainMenuSceneryFrame(benchmark::State& state) {
  if (!boot().ok) {
    state.SkipWithError("no GLES2 context or content");
    return;
  }
  Director& director = Director::shared();
  director.replaceScene(MainMenuLayer::scene());
  for (int i = 0; i < 60 * 4; ++i) director.mainLoop(kStep);
  glFinish();
  const bool redrawOnlyWhenChanged = director.isRedrawOnlyWhenChanged();
  director.setRedrawOnlyWhenChanged(true);

  FramePacer::Clock::time_point simulated{};
  FramePacer::Hooks hooks;
  hooks.now = [&simulated] { return simulated; };
  hooks.sleepUntil = [&simulated](FramePacer::Clock::time_point t) { simulated = std::max(simulated, t); };
  hooks.waitForInput = [&simulated](int ms) { simulated += std::chrono::milliseconds(ms); };
  FramePacer pacer(hooks);
  pacer.runFrame();
  const FramePacer::Clock::time_point start = simulated;
  std::vector<double> times;
  double cpu = 0;
  for (auto _ : state) {
    pacer.waitForNextFrame();
    const double cpu0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const bool drawn = pacer.runFrame();
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += processCpuSeconds() - cpu0;
    state.SetIterationTime(seconds);
    if (drawn) times.push_back(seconds * 1000.0);
  }
  director.setRedrawOnlyWhenChanged(redrawOnlyWhenChanged);
  const double simulatedSeconds = std::chrono::duration<double>(simulated - start).count();
  if (times.empty() || simulatedSeconds <= 0) {
    state.counters["frames_per_s"] = 0;
    state.counters["cpu_percent"] = 100.0 * cpu / std::max(simulatedSeconds, 1e-9);
    return;
  }
  std::sort(times.begin(), times.end());
  state.counters["min_ms"] = times.front();
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["max_ms"] = times.back();
  state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(times.size());
  state.counters["frames_per_s"] = static_cast<double>(times.size()) / simulatedSeconds;
  state.counters["cpu_percent"] = 100.0 * cpu / simulatedSeconds;
}

BENCHMARK(BM_MainMenuSceneryFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
