// Program runner for the build tools.
#include "ProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>

// Finds a program through PATH, starts it with this process's environment, then blocks until it
// ends and reduces its exit status to true or false.
extern char** environ;

namespace content {

bool ProcessRunner::run(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp reads the arguments up to a null pointer.
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    *error = "cannot start " + argv[0];
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = argv[0] + " failed";
    return false;
  }
  return true;
}

}  // namespace content
