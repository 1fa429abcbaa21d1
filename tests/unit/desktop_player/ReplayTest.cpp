// Record and replay through the built player: a committed recording of a real game replays to the
// same board and score, a fresh recording replays to its own end, a bad file is refused clearly, and
// a game stopped by SIGTERM comes back the same after a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PlayerProcess.h"
#include "core/InputRecording.h"
#include "support/FileTestSupport.h"

namespace fs = std::filesystem;
using engine::InputRecording;

namespace {

const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
const std::string kRecordings = FIZZ_RECORDINGS_DIR;
// The committed game: New game, then three groups cleared by mouse, then the window closed by SIGTERM.
const std::string kThreeGroups = kRecordings + "/three-groups.rec";
const std::string kThreeGroupsEnd =
    "score 430 stage 1 fish 10 best 0 board "
    "2153234450211311100032254412501553255320522314144052553134003315325300254112220052145444004411311220";

// Per process: test runs of other checkouts share the temporary folder.
std::string scratch(const std::string& name) {
  return testing::TempDir() + "replay_" + std::to_string(getpid()) + "_" + name;
}

std::string freshFolder(const std::string& name) {
  const std::string path = scratch(name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The saved game's entries of a settings file: the in-progress flag and every cell and number of the board.
std::string savedGame(const std::string& settings) {
  const std::string text = testing_support::readBytes(settings);
  std::string out;
  static const std::regex entry("<key>(GameUser_CurrentGame|fiz103[^<]*)</key>\\s*(<[^>]*>[^<]*(</[a-z]+>)?)");
  for (std::sregex_iterator i(text.begin(), text.end(), entry), end; i != end; ++i)
    out += (*i)[1].str() + "=" + (*i)[2].str() + "\n";
  return out;
}

}  // namespace

TEST(Replay, TheCommittedGameEndsWithTheSameBoardAndScore) {
  InputRecording recording;
  std::string error;
  ASSERT_TRUE(InputRecording::load(kThreeGroups, &recording, &error)) << error;
  ASSERT_TRUE(recording.complete);
  EXPECT_EQ(recording.finalState, kThreeGroupsEnd);

  const std::string data = freshFolder("committed");
  const std::string picture = scratch("committed.png");
  fs::remove(picture);
  PlayerProcess player({"--replay", kThreeGroups, "--frames", std::to_string(recording.steps.size()), "--data-dir",
                        data, "--screenshot", picture},
                       kOffscreen);
  EXPECT_EQ(player.run(), 0) << player.out() << player.err();
  EXPECT_NE(player.out().find("replay: the game ends as recorded: " + kThreeGroupsEnd), std::string::npos)
      << player.out();
  EXPECT_GT(fs::file_size(picture), 1000u) << "the last frame as a picture";
  EXPECT_NE(savedGame(data + "/Settings.xml").find("GameUser_CurrentGame=<true/>"), std::string::npos)
      << "the replay saved the game in progress, as the recorded session did";
}

// In a window the player plays on once the recording is over: the verdict comes when the recorded
// frames run out, not only when the window closes (nor a second time then).
TEST(Replay, AWindowedReplayGivesItsVerdictWhenItsFramesRunOut) {
  // A second of play (a window replays at the recorded pace), past the splash into the main menu.
  const std::string file = scratch("windowed.rec");
  PlayerProcess record({"--frames", "60", "--data-dir", freshFolder("windowed_recorded"), "--record", file},
                       kOffscreen);
  ASSERT_EQ(record.run(), 0) << record.err();
  PlayerProcess player({"--replay", file, "--data-dir", freshFolder("windowed")}, kOffscreen);
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitForOutput("replay: the game ends as recorded")) << player.out() << player.err();
  player.signal(SIGTERM);  // the window closed, long after the replay
  EXPECT_EQ(player.wait(), 0) << player.err();
  const std::string out = player.out();
  EXPECT_EQ(out.find("ends as recorded"), out.rfind("ends as recorded")) << "one verdict: " << out;
}

TEST(Replay, AFreshRecordingReplaysToItsOwnEndAndSaves) {
  const std::string recorded = freshFolder("fresh_recorded");
  const std::string file = scratch("fresh.rec");
  PlayerProcess record({"--frames", "120", "--data-dir", recorded, "--record", file}, kOffscreen);
  ASSERT_EQ(record.run(), 0) << record.err();

  InputRecording recording;
  std::string error;
  ASSERT_TRUE(InputRecording::load(file, &recording, &error)) << error;
  EXPECT_TRUE(recording.complete);
  EXPECT_EQ(recording.steps.size(), 120u);
  EXPECT_FALSE(recording.finalState.empty());

  const std::string replayed = freshFolder("fresh_replayed");
  PlayerProcess replay({"--replay", file, "--frames", "120", "--data-dir", replayed}, kOffscreen);
  EXPECT_EQ(replay.run(), 0) << replay.err();
  EXPECT_NE(replay.out().find("ends as recorded"), std::string::npos) << replay.out();
  EXPECT_EQ(testing_support::readBytes(replayed + "/Settings.xml"),
            testing_support::readBytes(recorded + "/Settings.xml"))
      << "the same saves";
}

TEST(Replay, ABadFileIsRefusedWithItsReason) {
  const std::string good = testing_support::readBytes(kThreeGroups);
  const size_t firstTouch = good.find("@221 touch began");
  ASSERT_NE(firstTouch, std::string::npos);
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  std::string flipped = good;
  flipped[firstTouch + 22] = flipped[firstTouch + 22] == '1' ? '2' : '1';  // one digit of a touch's place
  const std::vector<Case> cases = {
      {"empty", "", "not a Fizzlet recording"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'), "not a Fizzlet recording"},
      {"a newer format", "fizzlet-recording 3\nsize 480 800\n", "format version 3; this player reads versions 1 to 2"},
      {"one changed digit", flipped, "checksum does not match"},
      {"an event out of its frame", "fizzlet-recording 1\nsize 480 800\nrandom 0 0 0\nstep 0.01 x5\n@2 back\n",
       "line 5: an event for frame 2"},
      {"a file outside the data folder", "fizzlet-recording 1\nsize 480 800\nrandom 0 0 0\nfile ../Settings.xml eA==\n",
       "line 4: a file line wants a plain file name"},
      {"the player's lock", "fizzlet-recording 1\nsize 480 800\nrandom 0 0 0\nfile fizzlet.lock eA==\n",
       "line 4: a file line wants a plain file name"},
      {"no set-up", "fizzlet-recording 1\nstep 0.01\n", "set-up"},
      {"garbage line", "fizzlet-recording 1\nsize 480 800\nrandom 0 0 0\nstep 0.01\nsudo rm -rf /\n",
       "line 5: unknown line"},
  };
  const std::string file = scratch("bad.rec");
  for (const Case& c : cases) {
    writeText(file, c.text);
    PlayerProcess player({"--replay", file, "--frames", "10", "--data-dir", freshFolder("bad")}, kOffscreen);
    EXPECT_EQ(player.run(), 6) << c.what;
    EXPECT_NE(player.err().find(c.message), std::string::npos) << c.what << ": " << player.err();
    EXPECT_NE(player.err().find(file), std::string::npos) << c.what << ": the file is named";
  }
  PlayerProcess missing({"--replay", scratch("no-such.rec"), "--frames", "10"}, kOffscreen);
  EXPECT_EQ(missing.run(), 6);
  EXPECT_NE(missing.err().find("cannot read the recording"), std::string::npos) << missing.err();
}

TEST(Replay, NeverWritesOverSaves) {
  const std::string data = freshFolder("occupied");
  writeText(data + "/Settings.xml", "someone's saves");
  PlayerProcess player({"--replay", kThreeGroups, "--frames", "10", "--data-dir", data}, kOffscreen);
  EXPECT_EQ(player.run(), 2) << "a wrong command line, not a bad recording";
  EXPECT_NE(player.err().find("a replay needs an empty data folder"), std::string::npos) << player.err();
  EXPECT_EQ(testing_support::readBytes(data + "/Settings.xml"), "someone's saves");
}

// Stopped by SIGTERM in the middle of a game, then started again: the game comes back with the same board.
TEST(Replay, SigtermMidGameThenRestartKeepsTheBoard) {
  // New game, one group selected and cleared, then live play in a window (on SDL's offscreen driver).
  const std::string frames = "step 0.0166666675 x";
  const std::string script =
      "fizzlet-recording 1\nsize 480 800\nlanguage en\nchannel -1\nhost off\nrandom 0000 0000 0000\n" + frames +
      "200\n@200 touch began 1 0 240 438\n@200 touch ended 1 0 240 438\n" + frames +
      "150\n@350 touch began 1 0 72 776\n@350 touch ended 1 0 72 776\n" + frames +
      "30\n@380 touch began 1 0 72 776\n@380 touch ended 1 0 72 776\n" + frames + "90\n";
  const std::string file = scratch("midgame.rec");
  writeText(file, script);
  const std::string data = freshFolder("midgame");
  PlayerProcess player({"--replay", file, "--data-dir", data}, kOffscreen);
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitForOutput("the recording is over")) << player.err();
  player.signal(SIGTERM);
  EXPECT_EQ(player.wait(), 0) << player.err();
  const std::string stopped = savedGame(data + "/Settings.xml");
  ASSERT_NE(stopped.find("GameUser_CurrentGame=<true/>"), std::string::npos) << "a game in progress: " << stopped;
  ASSERT_NE(stopped.find("fiz103g104"), std::string::npos) << "with its board: " << stopped;

  // The restart loads the game with the main menu and saves it again, from the board it loaded, on its way out.
  PlayerProcess restart({"--frames", "120", "--data-dir", data}, kOffscreen);
  EXPECT_EQ(restart.run(), 0) << restart.err();
  EXPECT_EQ(savedGame(data + "/Settings.xml"), stopped);
}

// The live loop on a board at rest runs no frame, by its own counter rather than by the clock (with --fps,
// renewed every half second), or waits for input without end; either way a signal ends it, and it saves.
TEST(Replay, TheLiveLoopRunsNoFrameOnABoardAtRestAndASignalStillEndsIt) {
  struct Case {
    const char* what;
    const char* extra;  // an option besides --verbose, or null
    const char* line;   // what the player logs at rest
  };
  const Case cases[] = {{"with the F1 counter", "--fps", "player: 0 frames drawn and 0 run in"},
                        {"without it", nullptr, "player: nothing is due; waiting for input"}};
  // New game, then live play in a window (on SDL's offscreen driver) from the board's first frame.
  const std::string script =
      "fizzlet-recording 1\nsize 480 800\nlanguage en\nchannel -1\nhost off\nrandom 0000 0000 0000\n"
      "step 0.0166666675 x200\n@200 touch began 1 0 240 438\n@200 touch ended 1 0 240 438\nstep 0.0166666675\n";
  const std::string file = scratch("to-board.rec");
  writeText(file, script);
  // Side by side: each waits for its board's entrance to settle.
  std::vector<std::unique_ptr<PlayerProcess>> players;
  std::vector<std::string> folders;
  for (const Case& c : cases) {
    folders.push_back(freshFolder(std::string("rest_") + (c.extra ? "fps" : "plain")));
    std::vector<std::string> args = {"--replay", file, "--data-dir", folders.back(), "--verbose"};
    if (c.extra) args.push_back(c.extra);
    players.push_back(std::make_unique<PlayerProcess>(args, kOffscreen));
    ASSERT_TRUE(players.back()->start());
  }
  for (size_t i = 0; i < players.size(); ++i) {
    PlayerProcess& player = *players[i];
    const char* what = cases[i].what;
    ASSERT_TRUE(player.waitForOutput("the recording is over")) << what << ": " << player.err();
    // The board comes in and settles; then nothing is due.
    EXPECT_TRUE(player.waitForOutput(cases[i].line)) << what << ": " << player.err();
    player.signal(SIGTERM);
    EXPECT_EQ(player.wait(), 0) << what << ": " << player.err();
    EXPECT_NE(savedGame(folders[i] + "/Settings.xml").find("GameUser_CurrentGame=<true/>"), std::string::npos)
        << what << ": the game on the board was saved";
  }
}

// --record goes through the library's recording calls, which never write among the saves: the player says
// so and stops before the game begins.
TEST(Replay, ARecordingAmongTheSavesIsRefused) {
  const std::string data = freshFolder("record_saves");
  PlayerProcess player({"--frames", "5", "--data-dir", data, "--record", data + "/Settings.xml"}, kOffscreen);
  EXPECT_EQ(player.run(), 6) << player.err();
  EXPECT_NE(player.err().find("among the saves"), std::string::npos) << player.err();
  EXPECT_NE(player.err().find("cannot record to"), std::string::npos) << player.err();
  EXPECT_FALSE(fs::exists(data + "/Settings.xml")) << "no game ran";
}
