// A real game's frames: the committed recording (start-up, menu, a new game, three groups cleared)
// replayed headless through Director::mainLoop with the null renderer, one recorded frame per iteration,
// as the scenario test replays it. Run from the build folder (the content is read from Resources/).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameSummary.h"
#include "support/ReplayBoot.h"

using namespace engine;

namespace {

void BM_ReplayedFrame(benchmark::State& state) {
  std::string error;
  std::unique_ptr<InputReplayer> replayer =
      InputReplayer::load(replay_support::recordingsFolder() + "/three-groups.rec", &error);
  if (!replayer || !replay_support::bootForReplay("/tmp/fizz_bench_replay", *replayer, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    if (!replay_support::replayFrame(*replayer)) {
      state.SkipWithError("the recording ended before the iterations");
      break;
    }
  }
  // The whole recording ran: the game must have ended as recorded, or the figure measured something else.
  if (summariseGame() != replayer->recording().finalState) state.SkipWithError("the replay ended otherwise");
  state.counters["frames"] = static_cast<double>(replayer->framesPlayed());
}
// One game per process: exactly the recording's frames (2351), once.
BENCHMARK(BM_ReplayedFrame)->Iterations(2351)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
