// Recordings replayed in-process: the committed games (one recorded by the desktop player, one here at a
// fixed step) end with their recorded board and score, and a game recorded here by fingers, keys and
// hover replays in a fresh process to the same end.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataSource.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameSummary.h"
#include "GameUser.h"
#include "StarLayer.h"
#include "base/AutoreleasePool.h"
#include "core/InputRecorder.h"
#include "core/InputStream.h"
#include "nodes/Scene.h"
#include "support/FixedStep.h"
#include "support/ReplayBoot.h"

extern char** environ;

using namespace engine;

namespace {

// Set in the second process of the round trip: the recording it replays in place of the committed one.
const char kReplayVariable[] = "FIZZ_REPLAY_FILE";

std::string folderFor(const std::string& name) {
  return testing::TempDir() + "replay_scenario_" + std::to_string(getpid()) + "_" + name;
}

GameLayer* gameLayer() {
  Scene* scene = Director::shared().getRunningScene();
  if (!scene) return nullptr;
  for (Node* child : scene->getChildren())
    if (auto* layer = dynamic_cast<GameLayer*>(child)) return layer;
  return nullptr;
}

bool boardUnlocked() {
  GameLayer* layer = gameLayer();
  return layer && layer->getStarLayer() && !layer->getStarLayer()->getIsLock();
}

bool runUntil(bool (*done)(), int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) FixedStep::frame();
  return done();
}

// A finger (not the mouse: id 1) down and up at a design point of the 480x800 view.
void tapDesign(const Point& design) {
  const float x = design.x, y = 800 - design.y;
  InputStream::shared().push(InputEvent::touch(InputEvent::Phase::Began, 1, x, y));
  FixedStep::frame();
  InputStream::shared().push(InputEvent::touch(InputEvent::Phase::Ended, 1, x, y));
  FixedStep::frame();
}

void tapCell(int x, int y) {
  StarLayer* board = gameLayer()->getStarLayer();
  tapDesign(board->convertToWorldSpace(board->positionWithPos(x, y)));
}

// The running child's output and exit status.
int runSelf(const std::string& filter, const std::string& recording, std::string* output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string filterArg = "--gtest_filter=" + filter;
  const std::string variable = std::string(kReplayVariable) + "=" + recording;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, const_cast<char*>(filterArg.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return -1;
  }
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays the recording at path from a fresh start to its end, through the real loop at its steps.
void replayToItsEnd(const std::string& path) {
  std::string error;
  std::unique_ptr<InputReplayer> replayer = InputReplayer::load(path, &error);
  ASSERT_NE(replayer, nullptr) << error;
  ASSERT_TRUE(replayer->recording().complete);
  ASSERT_FALSE(replayer->recording().finalState.empty());
  ASSERT_TRUE(replay_support::bootForReplay(folderFor("replayed"), *replayer, &error)) << error;
  while (replay_support::replayFrame(*replayer)) {
  }
  EXPECT_TRUE(replayer->finished());
  EXPECT_EQ(replayer->framesPlayed(), replayer->recording().steps.size());
  const std::string end = summariseGame();
  std::printf("replayed: %s\n", end.c_str());
  EXPECT_EQ(end, replayer->recording().finalState);
  std::error_code ignored;
  std::filesystem::remove_all(folderFor("replayed"), ignored);
}

}  // namespace

// Each test runs in a process of its own (CTest), so the game starts fresh in each.
// Made by the desktop player at its real frame times: a recording of one host replays on another.
// With the variable set: the round trip's recording below.
TEST(ReplayScenario, TheDesktopsRecordingEndsWithItsRecordedBoardAndScore) {
  const char* named = std::getenv(kReplayVariable);
  replayToItsEnd(named ? named : replay_support::recordingsFolder() + "/three-groups.rec");
}

// Made in-process at a fixed 1/60 s step by fingers, keys and hover.
TEST(ReplayScenario, TheFixedStepRecordingEndsWithItsRecordedBoardAndScore) {
  replayToItsEnd(replay_support::recordingsFolder() + "/fingers-keys-hover.rec");
}

TEST(ReplayScenario, AGameRecordedHereReplaysToTheSameEndInAnotherProcess) {
  const std::string folder = folderFor("recorded");
  std::string error;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  InputRecorder& recorder = InputRecorder::shared();
  ASSERT_TRUE(recorder.start("", folder, &error)) << error;
  ASSERT_TRUE(replay_support::bootGame(folder, 480, 800, "en", nullptr, &error)) << error;

  // The splash and the menu's entrance, then New game by a finger, a hover over the board, and play by
  // fingers and by the keyboard's cursor.
  FixedStep::frames(200);
  tapDesign(Point(240, 362));
  ASSERT_TRUE(runUntil(boardUnlocked, 600)) << "the game scene with its board";
  InputStream::shared().push(InputEvent::pointer(100, 100));
  FixedStep::frame();
  const int before = DataSource::sharedDataSource()->getGameUser()->getCurrentGame()->getScore();
  int moves = 0;
  for (int x = 0; x < 10 && moves < 3; ++x)
    for (int y = 0; y < 10 && moves < 3; ++y) {
      tapCell(x, y);
      tapCell(x, y);
      if (!runUntil(boardUnlocked, 600)) break;
      if (DataSource::sharedDataSource()->getGameUser()->getCurrentGame()->getScore() > before) ++moves;
    }
  for (NavigationKey key :
       {NavigationKey::Down, NavigationKey::Right, NavigationKey::Activate, NavigationKey::Activate}) {
    InputStream::shared().push(InputEvent::navigation(key));
    FixedStep::frames(2);
  }
  ASSERT_TRUE(runUntil(boardUnlocked, 600));
  FixedStep::frames(30);
  InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Background));
  AutoreleasePool::current().drain();
  const std::string end = summariseGame();
  recorder.stop(end);
  ASSERT_NE(end.find("score "), std::string::npos) << end;
  EXPECT_NE(end.find("score 0 "), 0u) << "the play scored: " << end;
  const std::string& text = recorder.text();
  EXPECT_NE(text.find("nav activate"), std::string::npos);
  EXPECT_NE(text.find("pointer 100 100"), std::string::npos);
  EXPECT_NE(text.find("step 0.0166666675 x"), std::string::npos) << "one fixed step";

  const std::string file = folder + ".rec";
  ASSERT_TRUE(recorder.save(file));
  std::string output;
  EXPECT_EQ(runSelf("ReplayScenario.TheDesktopsRecordingEndsWithItsRecordedBoardAndScore", file, &output), 0) << output;
  EXPECT_NE(output.find("replayed: " + end), std::string::npos) << output;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::remove(file, ignored);
}
