// Helpers for file-based engine tests: a fresh temporary folder per test (also as the resource root),
// files written and read whole, and captured log lines.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "resources/FileUtils.h"

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/fizz-test-XXXXXX";
    char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "/tmp";
  }
  ~TempFolder() {
    std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A fresh temporary folder that FileUtils reads resources from while it lives; the resource root and
// search paths from before come back after.
class TempResourceFolder {
 public:
  TempResourceFolder()
      : root_(engine::FileUtils::shared().getResourceRoot()), paths_(engine::FileUtils::shared().getSearchPaths()) {
    engine::FileUtils::shared().setResourceRoot(folder_.path());
  }
  ~TempResourceFolder() {
    engine::FileUtils::shared().setResourceRoot(root_);
    engine::FileUtils::shared().setSearchPaths(paths_);
  }
  TempResourceFolder(const TempResourceFolder&) = delete;
  TempResourceFolder& operator=(const TempResourceFolder&) = delete;
  const std::string& path() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }

 private:
  TempFolder folder_;
  std::string root_;
  std::vector<std::string> paths_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::string folder = path.substr(0, path.find_last_of('/'));
  std::string command = "mkdir -p '" + folder + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warning) lines_.push_back(line);
    });
  }
  ~LogCapture() { engine::setLogSink(previous_); }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  engine::LogSink previous_;
  std::vector<std::string> lines_;
};

// Runs one save again and again, failing its first file step, then its second, and so on until a run
// no longer reaches the failing step; after each failed run, checkAfter(saveResult) looks at what is
// on disk. Then a save without faults must succeed. Returns the number of steps the save has.
template <typename Save, typename Check>
int failEveryStepOf(Save save, Check checkAfter) {
  engine::FileUtils& files = engine::FileUtils::shared();
  int steps = 0;
  for (int nth = 1; nth < 100; ++nth) {
    SCOPED_TRACE("failing step " + std::to_string(nth));
    files.failStep(nth);
    const bool saved = save();
    const bool reached = files.stepCount() >= nth;
    files.failStep(0);
    if (!reached) {
      EXPECT_TRUE(saved) << "a save that met no fault";
      steps = nth - 1;
      break;
    }
    checkAfter(saved);
    if (testing::Test::HasFatalFailure()) return steps;
  }
  EXPECT_GE(steps, 4) << "open, write, sync and rename at least";
  EXPECT_TRUE(save()) << "the next save succeeds";
  return steps;
}

}  // namespace testing_support
