// Runs a program with fixed arguments and no shell, so no name or text can change what is run.
#pragma once
#include <string>
#include <vector>

namespace content {

class ProcessRunner {
 public:
  // True when the program exits with status 0.
  static bool run(const std::vector<std::string>& argv, std::string* error);
};

}  // namespace content
