// FileUtils: search order, absolute names, bounded reads, atomic writes and the writable folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>

#include "resources/FileUtils.h"
#include "support/FileTestSupport.h"

using namespace engine;
using testing_support::readBytes;
using testing_support::TempResourceFolder;
using testing_support::writeBytes;

namespace {

// Runs the shared FileUtils against real files in a temporary folder that each test gets afresh.
// The tests write their files first, then look them up, read them or replace them, and check the
// result on disk, partly with shell commands. Because the FileUtils instance outlives a test, the
// writable path is reset after each one. The last two tests also change process-wide or shared
// state, namely environment variables and the lost-folder handler, and put it back themselves.
class FileUtilsTest : public ::testing::Test {
 protected:
  void TearDown() override { FileUtils::shared().setWritablePath(""); }
  TempResourceFolder dir_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
  writeBytes(dir_.file("hd/both.wav"), "hd");
  writeBytes(dir_.file("Sound/both.wav"), "sound");
  writeBytes(dir_.file("Sound/only.wav"), "sound");
  writeBytes(dir_.file("rootonly.txt"), "root");
  writeBytes(dir_.file("hd/sub/deep.png"), "deep");
  FileUtils& f = FileUtils::shared();
  // With this order "both.wav" is found in hd, "only.wav" falls through to Sound, and
  // "rootonly.txt" is in neither and comes from the root.
  f.setSearchPaths({"hd", "Sound"});
  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"both.wav", dir_.file("hd/both.wav")},
      {"only.wav", dir_.file("Sound/only.wav")},
      {"rootonly.txt", dir_.file("rootonly.txt")},
      {"sub/deep.png", dir_.file("hd/sub/deep.png")},
      {"missing.png", ""},
      {"", ""},
      {"hd", ""},  // folders are not files
  };
  for (const Case& c : cases) EXPECT_EQ(f.fullPathForFilename(c.name), c.expected) << c.name;
  // The same name is looked up again after the order is reversed, so an answer remembered from the
  // old order would show up here.
  f.setSearchPaths({"Sound", "hd"});
  EXPECT_EQ(f.fullPathForFilename("both.wav"), dir_.file("Sound/both.wav"));
  // Absolute names are returned as they are, whether or not they exist.
  EXPECT_EQ(f.fullPathForFilename("/elsewhere/x.png"), "/elsewhere/x.png");
  EXPECT_TRUE(f.isFileExist(dir_.file("rootonly.txt")));
  EXPECT_TRUE(f.isFileExist("only.wav"));
  // Absolute names do get checked here, unlike in fullPathForFilename, and a folder doesn't count
  // as a file.
  EXPECT_FALSE(f.isFileExist(dir_.file("hd")));
}

TEST_F(FileUtilsTest, ReadsWholeFilesUpToTheCap) {
  // The literal is split because "\05" would be read as a single octal escape. The length is given
  // because construction from the bare literal would stop at the zero byte.
  writeBytes(dir_.file("ten"), std::string("0123\0"
                                           "56789",
                                           10));
  std::vector<unsigned char> bytes;
  // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9.
  ASSERT_TRUE(FileUtils::shared().readFile(dir_.file("ten"), &bytes, 10));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("0123\0"
                                                                 "56789",
                                                                 10));
  testing_support::LogCapture logs;
  EXPECT_FALSE(FileUtils::shared().readFile(dir_.file("ten"), &bytes, 9));
  // The vector still held the ten bytes of the earlier read, so a failed read has to clear it.
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(FileUtils::shared().readFile(dir_.file("none"), &bytes));
  EXPECT_FALSE(FileUtils::shared().readFile(dir_.path(), &bytes));
  EXPECT_FALSE(FileUtils::shared().readFile(dir_.file("ten"), nullptr));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  std::string path = dir_.file("state.xml");
  writeBytes(path, "old");
  const std::string next = "new contents";
  ASSERT_TRUE(FileUtils::shared().writeFileAtomically(path, next.data(), next.size()));
  EXPECT_EQ(readBytes(path), next);
  // Null data is allowed with a length of zero and leaves an empty file, not a missing one.
  EXPECT_TRUE(FileUtils::shared().writeFileAtomically(path, nullptr, 0));
  EXPECT_EQ(readBytes(path), "");
  // The -A option lists hidden names too, so a leftover temporary file starting with a dot would
  // also raise the count above one.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_.path() + "' | wc -l) -eq 1").c_str()), 0);
  testing_support::LogCapture logs;
  EXPECT_FALSE(FileUtils::shared().writeFileAtomically(dir_.file("no/such/folder/x"), "x", 1));
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndIsCreated) {
  FileUtils& f = FileUtils::shared();
  // Given without a slash and two levels deep, with neither level there yet.
  f.setWritablePath(dir_.file("data/inner"));
  EXPECT_EQ(f.getWritablePath(), dir_.file("data/inner/"));
  EXPECT_EQ(std::system(("test -d '" + dir_.file("data/inner") + "'").c_str()), 0);

  // An empty path brings back the default, which is worked out from the environment.
  f.setWritablePath("");
  const char* oldXdg = getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", dir_.file("xdg").c_str(), 1);
  EXPECT_EQ(f.getWritablePath(), dir_.file("xdg/fizzlet/"));
  EXPECT_EQ(std::system(("test -d '" + dir_.file("xdg/fizzlet") + "'").c_str()), 0);
  const char* oldHome = getenv("HOME");
  std::string keepHome = oldHome ? oldHome : "";
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", dir_.file("home").c_str(), 1);
  // Nothing was set between the two calls, so the default must be worked out anew from the
  // environment and not remembered from the first.
  EXPECT_EQ(f.getWritablePath(), dir_.file("home/.local/share/fizzlet/"));
  setenv("HOME", keepHome.c_str(), 1);
  // If the variable was absent at the start, the unsetenv above has already restored that.
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

// The writable folder removed or replaced while the program runs: a write never silently makes it
// again behind the back of whoever guards it (the desktop player's lock).
TEST_F(FileUtilsTest, AWritableFolderThatHasGoneIsMadeAgainOnlyAsTheHandlerSays) {
  FileUtils& f = FileUtils::shared();
  const std::string folder = dir_.file("data");
  const std::string file = folder + "/Settings.xml";
  // ASSERT_EQ returns from the lambda only, not from the test, and needs it to return void.
  const auto remove = [&] { ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0); };
  struct Case {
    const char* name;
    bool replaced;  // another folder made in its place, as a second player would
    int handler;    // -1 none, 0 refuses, 1 makes it again
    bool written;
  } cases[] = {
      {"removed, no handler: made again", false, -1, true},
      {"removed, refused", false, 0, false},
      {"replaced by another folder, refused", true, 0, false},
      {"removed, made again by the handler", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.setWritablePath(folder);
    ASSERT_EQ(f.getWritablePath(), folder + "/");
    // Puts the folder in use before it is taken away, so the second write meets a loss and not a
    // first creation.
    ASSERT_TRUE(f.writeFileAtomically(file, "1", 1));
    int asked = 0;
    if (c.handler >= 0) {
      f.setWritableFolderLostHandler([&](const std::string& lost) {
        ++asked;
        EXPECT_EQ(lost, folder + "/");
        // On refusal the && stops before createDirectory, so the folder stays gone.
        return c.handler == 1 && f.createDirectory(lost);
      });
    }
    remove();
    if (c.replaced) {
      // The path exists again but is a different folder. A check by name alone would let the write
      // through, whereas this row expects it to be refused.
      ASSERT_EQ(std::system(("mkdir '" + folder + "'").c_str()), 0);
    }
    int error = 0;
    EXPECT_EQ(f.writeFileAtomically(file, "2", 1, &error), c.written);
    EXPECT_EQ(error, c.written ? 0 : ENOENT);
    // A lost folder is put to the handler once per write, with no second try after a refusal.
    EXPECT_EQ(asked, c.handler >= 0 ? 1 : 0);
    // A missing file also reads as empty, so one check serves both the removed and the replaced
    // folder.
    EXPECT_EQ(readBytes(file), c.written ? "2" : "") << "nothing lands in a folder not held";
    // Called only for its effect: asking for the path after a refusal must not bring the folder
    // back either. The replaced row skips the check below because its folder exists anyway.
    f.getWritablePath();
    if (!c.replaced) {
      EXPECT_EQ(std::system(("test -d '" + folder + "'").c_str()) == 0, c.written);
    }
    // The handler holds a reference to asked, which ends with this pass of the loop, so it must be
    // cleared before then.
    f.setWritableFolderLostHandler(nullptr);
    remove();
  }
}
