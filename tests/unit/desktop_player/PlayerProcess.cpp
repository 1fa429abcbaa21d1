// The child player: fork and exec with its output in temporary files, waited for with a deadline.
#include "PlayerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/FileTestSupport.h"

// Starts a program with a filtered environment and its output sent to two files, then follows it
// by polling waitpid. start() comes first; wait() and waitForOutput() may each be the one that
// reaps the child, and they share the result through status_, which stays -1 until then. signal()
// and the destructor read status_ to know whether pid_ still names their child. Because the output
// is in files, out() and err() can be read while the child runs.
extern char** environ;

namespace {

int counter = 0;

}  // namespace

std::string PlayerProcess::playerPath() {
  return FIZZ_PLAYER_PATH;
}

PlayerProcess::PlayerProcess(std::vector<std::string> args, std::vector<std::string> env)
    : args_(std::move(args)), env_(std::move(env)) {
  // The process id separates test processes and the counter separates players within one, as in
  // player_4321_1.out and player_4321_2.out.
  const std::string base = testing::TempDir() + "player_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  outPath_ = base + ".out";
  errPath_ = base + ".err";
}

PlayerProcess::~PlayerProcess() {
  // A test that stops early leaves its child running, so it is killed and reaped here. Once
  // status_ is set, the system may have given the id to another process.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(outPath_.c_str());
  unlink(errPath_.c_str());
}

bool PlayerProcess::start() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("SDL_VIDEODRIVER=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  // Added after the filter, so a caller's own DISPLAY or SDL_VIDEODRIVER does reach the child.
  env.insert(env.end(), env_.begin(), env_.end());
  std::vector<std::string> argv = {program_};
  argv.insert(argv.end(), args_.begin(), args_.end());
#ifdef FIZZ_PLAYER_EMULATOR
  // A cross build's player runs in the emulator the tests run in (no kernel hand-off for foreign programs).
  argv.insert(argv.begin(), FIZZ_PLAYER_EMULATOR);
#endif

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Opened before chdir, so a relative temporary path still means the parent's folder.
    const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and stdio buffers copied from the test process, which would
    // otherwise print twice.
    if (out < 0 || err < 0) _exit(126);
    if (!workingFolder_.empty() && chdir(workingFolder_.c_str()) != 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> a, e;
    for (std::string& s : argv) a.push_back(&s[0]);
    a.push_back(nullptr);
    for (std::string& s : env) e.push_back(&s[0]);
    e.push_back(nullptr);
    execve(a[0], a.data(), e.data());
    _exit(127);
  }
  return true;
}

int PlayerProcess::wait(double timeoutSeconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (status_ < 0) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Exit code 3 stays 3; an end by SIGTERM (15) becomes 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      status_ = 128 + SIGKILL;
      ADD_FAILURE() << "the player did not end in " << timeoutSeconds << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

int PlayerProcess::run(double timeoutSeconds) {
  if (!start()) return -1;
  return wait(timeoutSeconds);
}

bool PlayerProcess::waitForOutput(const std::string& text, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    auto seen = [&] { return out().find(text) != std::string::npos || err().find(text) != std::string::npos; };
    if (seen()) return true;
    int status = 0;
    // A child can be reaped only once, so its status is kept for a later wait().
    if (status_ >= 0 || waitpid(pid_, &status, WNOHANG) == pid_) {
      if (status_ < 0) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Looks once more, since the text may have been written between the last search and the end.
      return seen();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void PlayerProcess::signal(int number) {
  // The check on pid_ matters: kill with -1 would signal every process it may reach.
  if (pid_ > 0 && status_ < 0) kill(pid_, number);
}

std::string PlayerProcess::out() const {
  return testing_support::readBytes(outPath_);
}
std::string PlayerProcess::err() const {
  return testing_support::readBytes(errPath_);
}
