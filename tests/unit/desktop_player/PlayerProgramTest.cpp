// The built player as a desktop program: its version, its refusals (no display, incomplete content, a
// data folder in use) with their messages and exit codes, and what a signal leaves in the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "PlayerProcess.h"
#include "support/FileTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Per process: test runs of other checkouts share the temporary folder.
std::string freshFolder(const std::string& name) {
  const std::string path = testing::TempDir() + "desktop_" + std::to_string(getpid()) + "_" + name;
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// A private X server (Xvfb on a display number it picks itself) for a test that needs a real display.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    if (std::system("command -v Xvfb > /dev/null && command -v xwininfo > /dev/null") != 0) return;
    // A server that never answers (seen once in many runs on a loaded machine) is replaced by another.
    for (int attempt = 0; attempt < 3 && name_.empty(); ++attempt) start();
  }
  ~PrivateDisplay() { stop(); }
  // ":N", or empty when no X server could be started here.
  const std::string& name() const { return name_; }
  // Whether a window with that title shows on the display within the time.
  bool waitForWindow(const std::string& title, double seconds = 20) const {
    const std::string command = "xwininfo -display " + name_ + " -root -tree 2>/dev/null";
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      FILE* out = popen(command.c_str(), "r");
      if (!out) return false;
      std::string tree;
      char buffer[4096];
      for (size_t got; (got = fread(buffer, 1, sizeof buffer, out)) > 0;) tree.append(buffer, got);
      pclose(out);
      if (tree.find("\"" + title + "\"") != std::string::npos) return true;
    }
    return false;
  }

 private:
  void start() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      if (!freopen("/dev/null", "w", stderr)) _exit(127);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    char number[16] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], number, sizeof number - 1) : -1;
    close(fds[0]);
    if (n > 0) {
      const std::string name = ":" + std::string(number, static_cast<size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
      // Taken only once a client gets an answer from it.
      const std::string probe = "xwininfo -display " + name + " -root > /dev/null 2>&1";
      for (int i = 0; i < 50; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        if (std::system(probe.c_str()) != 0) continue;
        name_ = name;
        return;
      }
    }
    stop();
  }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace

TEST(PlayerProgram, VersionIsOneLineAndExitZero) {
  PlayerProcess player({"--version"});
  EXPECT_EQ(player.run(), 0);
  EXPECT_EQ(player.out(), std::string("fizzlet ") + FIZZ_VERSION + "\n");
}

TEST(PlayerProgram, WithoutADisplayAWindowedRunSaysSoAndFails) {
  const std::string data = freshFolder("nodisplay");
  struct Case {
    const char* what;
    std::vector<std::string> env;
  };
  const std::vector<Case> cases = {
      {"no display named", {}},
      {"a display that does not answer", {"DISPLAY=:9876"}},
  };
  for (const Case& c : cases) {
    PlayerProcess player({"--no-host", "--data-dir", data}, c.env);
    EXPECT_EQ(player.run(), 3) << c.what;
    EXPECT_NE(player.err().find("no display to open a window on"), std::string::npos) << c.what << ": " << player.err();
    EXPECT_NE(player.err().find("--offscreen"), std::string::npos) << c.what << ": the message says what to do";
  }
  // Asked to run offscreen, it needs none.
  PlayerProcess offscreen({"--no-host", "--data-dir", data, "--frames", "3"});
  EXPECT_EQ(offscreen.run(), 0) << offscreen.err();
}

TEST(PlayerProgram, IncompleteContentIsNamedBeforeAnyWindow) {
  const std::string data = freshFolder("content_data");
  const std::string empty = freshFolder("content_empty");
  PlayerProcess player({"--no-host", "--data-dir", data, "--resources", empty, "--frames", "3"}, kOffscreen);
  EXPECT_EQ(player.run(), 4);
  const std::string err = player.err();
  EXPECT_NE(err.find("content in " + empty + " is incomplete"), std::string::npos) << err;
  EXPECT_NE(err.find("480800/Splash/Splash.jpg (missing)"), std::string::npos) << err;
  EXPECT_EQ(err.find("gles2"), std::string::npos) << "no window or renderer was made: " << err;
  EXPECT_LT(std::count(err.begin(), err.end(), '\n'), 4) << "one message, not a log full of misses";
}

TEST(PlayerProgram, ASecondPlayerOnTheSameDataFolderIsRefused) {
  const std::string data = freshFolder("lock");
  PlayerProcess first({"--no-host", "--offscreen", "--data-dir", data, "--first-frame-line"}, kOffscreen);
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(first.waitForOutput("first frame")) << first.err();

  PlayerProcess second({"--no-host", "--offscreen", "--data-dir", data, "--frames", "3"}, kOffscreen);
  EXPECT_EQ(second.run(), 5);
  EXPECT_NE(second.err().find("another Fizzlet player"), std::string::npos) << second.err();
  EXPECT_NE(second.err().find(data), std::string::npos) << "the folder is named: " << second.err();

  // Another folder is no conflict; and once the first has gone, the folder is free again.
  PlayerProcess elsewhere({"--no-host", "--data-dir", freshFolder("lock_other"), "--frames", "3"}, kOffscreen);
  EXPECT_EQ(elsewhere.run(), 0) << elsewhere.err();
  first.signal(SIGKILL);
  first.wait();
  PlayerProcess after({"--no-host", "--data-dir", data, "--frames", "3"}, kOffscreen);
  EXPECT_EQ(after.run(), 0) << "a killed player leaves no stale lock: " << after.err();
}

// Started from the desktop's menu, nobody reads standard error: a player that cannot start says why in a
// message box on the display as well, and waits for it to be closed. A run that nobody watches (with
// --frames or --offscreen) shows no box and ends at once.
TEST(PlayerProgram, AStartUpFailureOnADisplayIsToldInAMessageBoxToo) {
  const PrivateDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "no Xvfb and xwininfo to give the player a display";
  const std::string data = freshFolder("box_lock");
  PlayerProcess holder({"--no-host", "--offscreen", "--data-dir", data, "--first-frame-line"}, kOffscreen);
  ASSERT_TRUE(holder.start());
  ASSERT_TRUE(holder.waitForOutput("first frame")) << holder.err();
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"another player on the folder", {"--data-dir", data}, 5, "another Fizzlet player"},
      {"missing content",
       {"--data-dir", freshFolder("box_data"), "--resources", freshFolder("box_empty")},
       4,
       "is incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--no-host"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    PlayerProcess windowed(args, {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(windowed.start());
    ASSERT_TRUE(windowed.waitForOutput("in a message box")) << windowed.err();
    EXPECT_TRUE(display.waitForWindow("Fizzlet")) << "the box is on the display: " << windowed.err();
    EXPECT_NE(windowed.err().find(c.says), std::string::npos) << "and the message on standard error";
    windowed.signal(SIGKILL);  // nobody is there to press OK
    windowed.wait();

    args.insert(args.end(), {"--frames", "3"});
    PlayerProcess unwatched(args, {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(unwatched.run(), c.exitCode) << unwatched.err();
    EXPECT_NE(unwatched.err().find(c.says), std::string::npos) << unwatched.err();
    EXPECT_EQ(unwatched.err().find("message box"), std::string::npos) << unwatched.err();
  }
  holder.signal(SIGTERM);
  EXPECT_EQ(holder.wait(), 0) << holder.err();
}

TEST(PlayerProgram, EveryWayOutSaves) {
  // The records exist once the main menu has been built (after the splash's half second).
  struct Case {
    const char* what;
    int signal;  // 0: a --frames run that ends by itself
    bool host;   // the embedded Java host up, with its own signal handling
  };
  const Case cases[] = {{"SIGTERM", SIGTERM, false},
                        {"SIGINT", SIGINT, false},
                        {"the end of --frames", 0, false},
                        {"SIGTERM with the Java host up", SIGTERM, true}};
  for (const Case& c : cases) {
    const std::string data = freshFolder("saves");
    std::vector<std::string> args = {"--data-dir", data};
    if (!c.host) args.push_back("--no-host");
    if (c.signal == 0) {
      args.insert(args.end(), {"--frames", "90"});
    } else {
      args.insert(args.end(), {"--offscreen", "--first-frame-line"});
    }
    PlayerProcess player(args, kOffscreen);
    ASSERT_TRUE(player.start());
    if (c.signal != 0) {
      ASSERT_TRUE(player.waitForOutput(c.host ? "desktop host: started" : "first frame"))
          << c.what << ": " << player.err();
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      player.signal(c.signal);
    }
    EXPECT_EQ(player.wait(), 0) << c.what << ": " << player.err();
    const std::string settings = testing_support::readBytes(data + "/Settings.xml");
    EXPECT_NE(settings.find("ai100"), std::string::npos) << c.what << ": the records were saved";
  }
}

// The data folder gone from under a running player (a removed or unmounted drive): its way out cannot
// save, and it says so instead of ending as if all were kept.
TEST(PlayerProgram, AWayOutWhoseSaveFailsSaysSoAndFails) {
  const std::string data = freshFolder("unsaved");
  PlayerProcess player({"--no-host", "--offscreen", "--data-dir", data, "--first-frame-line"}, kOffscreen);
  ASSERT_TRUE(player.start());
  ASSERT_TRUE(player.waitForOutput("first frame")) << player.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  fs::remove_all(data);
  std::ofstream(data) << "a file where the folder was";
  player.signal(SIGTERM);
  EXPECT_EQ(player.wait(), 1) << player.err();
  EXPECT_NE(player.err().find("could not be saved in " + data), std::string::npos) << player.err();
  fs::remove(data);
}

// The data folder removed under a running player: its next save takes the lock again in a folder made
// again, and when a second player has started there meanwhile, it writes nothing over that one's saves.
TEST(PlayerProgram, ARemovedDataFolderIsSavedAgainOnlyUnderTheLock) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "a second player started in the folder" : "alone");
    const std::string data = freshFolder(second ? "removed_taken" : "removed");
    PlayerProcess first({"--no-host", "--offscreen", "--data-dir", data, "--first-frame-line"}, kOffscreen);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForOutput("first frame")) << first.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    fs::remove_all(data);
    PlayerProcess other({"--no-host", "--offscreen", "--data-dir", data, "--first-frame-line"}, kOffscreen);
    if (second) {
      ASSERT_TRUE(other.start());
      ASSERT_TRUE(other.waitForOutput("first frame")) << "the second player starts: " << other.err();
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // its records are made after the splash
    }
    first.signal(SIGTERM);
    if (!second) {
      EXPECT_EQ(first.wait(), 0) << first.err();
      EXPECT_NE(testing_support::readBytes(data + "/Settings.xml").find("ai100"), std::string::npos);
      EXPECT_NE(first.err().find("made again and locked"), std::string::npos) << first.err();
      continue;
    }
    EXPECT_EQ(first.wait(), 1) << first.err();
    EXPECT_NE(first.err().find("another Fizzlet player"), std::string::npos) << first.err();
    EXPECT_NE(first.err().find("could not be saved in " + data), std::string::npos) << first.err();
    EXPECT_FALSE(fs::exists(data + "/Settings.xml")) << "nothing written beside the second player";
    other.signal(SIGTERM);
    EXPECT_EQ(other.wait(), 0) << other.err();
    EXPECT_NE(testing_support::readBytes(data + "/Settings.xml").find("ai100"), std::string::npos);
  }
}

// Installed into a prefix of its own, the player runs from any folder with its content, its desktop
// entry and its icon; the build tree's player keeps running as before (every other test uses it).
TEST(PlayerProgram, InstalledPlayerRunsFromAnyFolder) {
  const std::string prefix = freshFolder("prefix");
  const std::string install = std::string("'") + FIZZ_CMAKE_COMMAND + "' --install '" + FIZZ_BUILD_DIR +
                              "' --prefix '" + prefix + "' > '" + prefix + "/install.log' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << testing_support::readBytes(prefix + "/install.log");
  for (const char* file : {"bin/fizzlet", "share/fizzlet/Resources/480800/Splash/Splash.jpg",
                           "share/fizzlet/java/classes/com/zorvikstudio/fizzlet/Fizzlet.class",
                           "share/applications/fizzlet.desktop", "share/icons/hicolor/scalable/apps/fizzlet.svg",
                           "share/icons/hicolor/256x256/apps/fizzlet.png", "share/doc/fizzlet/LICENSE"})
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  if (std::system("command -v desktop-file-validate > /dev/null") == 0) {
    const std::string validate = "desktop-file-validate '" + prefix + "/share/applications/fizzlet.desktop' > '" +
                                 prefix + "/validate.log' 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << testing_support::readBytes(prefix + "/validate.log");
    EXPECT_EQ(testing_support::readBytes(prefix + "/validate.log"), "") << "not even a hint";
  }

  const std::string picture = prefix + "/shot.png";
  PlayerProcess player(
      {"--no-host", "--data-dir", freshFolder("installed_data"), "--frames", "40", "--screenshot", picture},
      kOffscreen);
  player.setProgram(prefix + "/bin/fizzlet");
  player.setWorkingFolder("/");
  EXPECT_EQ(player.run(), 0) << player.err();
  EXPECT_NE(player.err().find("content folder " + prefix + "/bin/../share/fizzlet/Resources"), std::string::npos)
      << player.err();
  EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0, 1000u);
  fs::remove_all(prefix);  // a whole copy of the content
}

TEST(PlayerProgram, QuietAndVerboseSetTheLog) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    bool info, debug;
  };
  const Case cases[] = {
      {{"--quiet"}, {}, false, false},         {{}, {}, true, false},
      {{"--verbose"}, {}, true, true},         {{}, {"FIZZLET_LOG=error"}, false, false},
      {{}, {"FIZZLET_LOG=debug"}, true, true}, {{"--quiet"}, {"FIZZLET_LOG=debug"}, false, false},  // the switch wins
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--no-host", "--data-dir", freshFolder("log"), "--frames", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = kOffscreen;
    env.insert(env.end(), c.env.begin(), c.env.end());
    PlayerProcess player(args, env);
    EXPECT_EQ(player.run(), 0);
    const std::string what = testing::PrintToString(c.args) + testing::PrintToString(c.env);
    EXPECT_EQ(player.err().find("[fizzlet I]") != std::string::npos, c.info) << what << player.err();
    EXPECT_EQ(player.err().find("[fizzlet D]") != std::string::npos, c.debug) << what << player.err();
  }
  // The Java host's lines follow the log: --quiet keeps them back too (the host speaks once the splash
  // has gone, after half a second).
  for (bool quiet : {false, true}) {
    std::vector<std::string> args = {"--data-dir", freshFolder("log_host"), "--frames", "90"};
    if (quiet) args.push_back("--quiet");
    PlayerProcess player(args, kOffscreen);
    EXPECT_EQ(player.run(), 0) << player.err();
    const std::string out = player.out();
    EXPECT_EQ(out.find("[host]") != std::string::npos, !quiet) << "quiet " << quiet << ": " << out;
    EXPECT_EQ(out.find("[analytics]") != std::string::npos, !quiet) << "quiet " << quiet << ": " << out;
    if (quiet) {
      EXPECT_EQ(out + player.err(), "") << "--quiet prints nothing when all is well";
    }
  }
}
