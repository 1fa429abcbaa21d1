// Runs the built desktop player as a child process with a chosen environment, and collects its output.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

class PlayerProcess {
 public:
  // The built player (its path is compiled in).
  static std::string playerPath();

  // Environment for the child: this process's, minus the display variables and with these added.
  explicit PlayerProcess(std::vector<std::string> args, std::vector<std::string> env = {});
  ~PlayerProcess();
  PlayerProcess(const PlayerProcess&) = delete;
  PlayerProcess& operator=(const PlayerProcess&) = delete;

  // Another program than the built player (an installed copy), and the folder it starts in.
  void setProgram(const std::string& path) { program_ = path; }
  void setWorkingFolder(const std::string& folder) { workingFolder_ = folder; }

  // Starts the child; false when it cannot be started.
  bool start();
  // Waits for the child to end (at most timeoutSeconds, then kills it); its exit code, or 128 + signal.
  int wait(double timeoutSeconds = 60);
  // Start and wait.
  int run(double timeoutSeconds = 60);
  // Waits until the child's standard output (or error) holds text; false when it ended or the time ran
  // out first.
  bool waitForOutput(const std::string& text, double timeoutSeconds = 60);
  void signal(int number);

  std::string out() const;
  std::string err() const;

 private:
  std::vector<std::string> args_, env_;
  std::string program_ = playerPath();
  std::string workingFolder_;
  std::string outPath_, errPath_;
  pid_t pid_ = -1;
  int status_ = -1;
};
