// The folder of the running program, from which the player finds its build tree (content, host classes).
#pragma once
#include <unistd.h>

#include <climits>
#include <string>

namespace fizzlet_desktop {

inline std::string executableDir() {
  char buffer[PATH_MAX] = {0};
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace fizzlet_desktop
