// Runs a picture check in a child process of its own (the profile is chosen once per process) and tells
// the parent how it ended, so that a machine without a GLES2 context skips the test visibly.
#pragma once
#include <functional>

namespace offscreen {

enum class ChildOutcome { kPassed, kFailed, kNoContext };

// The exit status a child uses when it could not open its window.
constexpr int kNoContextExit = 77;

// Forks; the child runs `check`, which returns false when it found no GLES2 context, and ends with the
// outcome (its failure lines go to the inherited stderr). Call it before the parent starts threads.
ChildOutcome runInChild(const std::function<bool()>& check);

// The same, as the test's verdict: a failure in the child fails the test, no context skips it.
void checkInChild(const std::function<bool()>& check);

}  // namespace offscreen
