// A real game's frames: a committed recording (start-up, the menu, a new game played by fingers and keys
// at a fixed 1/60 s step) replayed headless through Director::mainLoop with the null renderer, one
// recorded frame per iteration, as the scenario tests replay it. FIZZ_BENCH_RECORDING names another
// recording of tests/support/recordings (three-groups.rec: the desktop player's, at its real frame times).
// Run from the build folder (the content is read from Resources/).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameSummary.h"
#include "support/ReplayBoot.h"

using namespace engine;

namespace {

void replayedFrame(benchmark::State& state, InputReplayer* replayer) {
  for (auto _ : state) {
    if (!replay_support::replayFrame(*replayer)) {
      state.SkipWithError("the recording ended before the iterations");
      break;
    }
  }
  // The whole recording ran: the game must end as recorded, or the figure measured something else.
  float unused = 0;
  replayer->nextFrame(&unused);
  if (summariseGame() != replayer->recording().finalState) state.SkipWithError("the replay ended otherwise");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* chosen = std::getenv("FIZZ_BENCH_RECORDING");
  const std::string name = chosen && *chosen ? chosen : "fingers-keys-hover.rec";
  if (!InputRecording::isPlainFileName(name)) {
    std::fprintf(stderr, "bench_replay: FIZZ_BENCH_RECORDING names a file of tests/support/recordings\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<InputReplayer> replayer =
      InputReplayer::load(replay_support::recordingsFolder() + "/" + name, &error);
  if (!replayer || !replay_support::bootForReplay("/tmp/fizz_bench_replay", *replayer, &error)) {
    std::fprintf(stderr, "bench_replay: %s\n", error.c_str());
    return 1;
  }
  // One game per process: exactly the recording's frames, once.
  benchmark::RegisterBenchmark(("BM_ReplayedFrame/" + name).c_str(), replayedFrame, replayer.get())
      ->Iterations(static_cast<benchmark::IterationCount>(replayer->recording().steps.size()))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
