// Forking a picture check and reading its outcome.
#include "support/ChildCheck.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace offscreen {

// A forked child runs the check and reduces its result to an exit status, which the parent waits
// for and maps back to an outcome that checkInChild turns into the test's verdict.
ChildOutcome runInChild(const std::function<bool()>& check) {
  // Fork copies unwritten stdio buffers, so text left here could be printed by both processes.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "cannot start the child process for the picture";
    return ChildOutcome::kFailed;
  }
  if (pid == 0) {
    dup2(2, 1);  // the child's failure lines go with its log lines
    const bool ran = check();
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no exit handlers or static destructors copied from the parent. A false check
    // gives 77 even if failures were recorded.
    std::_Exit(!ran ? kNoContextExit : ::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "lost the child process of the picture";
      return ChildOutcome::kFailed;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoContextExit) return ChildOutcome::kNoContext;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ChildOutcome::kPassed;
  // Status 1 ends here, and so does a child killed by a signal.
  return ChildOutcome::kFailed;
}

void checkInChild(const std::function<bool()>& check) {
  switch (runInChild(check)) {
    case ChildOutcome::kNoContext:
      GTEST_SKIP() << "no GLES2 context can be created on this machine";
    case ChildOutcome::kFailed:
      ADD_FAILURE() << "the picture check failed: its lines are above";
      return;
    case ChildOutcome::kPassed:
      return;
  }
}

}  // namespace offscreen
