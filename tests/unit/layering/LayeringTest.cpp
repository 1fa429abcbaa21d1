// The layers hold: no file includes one from a layer above its own (engine <- kit <- game <- host core and
// its C API <- hosts, tests, benchmarks, tools), and test areas share helpers only through tests/support/;
// checked on the tree itself and, to show the checks can fail, on a small tree with a bad include at each
// step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "IncludeLayers.h"

namespace fs = std::filesystem;

namespace {

// One line of text for each violation, naming the including file, its line number, the include and
// the target it resolves to. An empty list gives an empty string.
std::string describe(const std::vector<layering::Violation>& violations) {
  std::string text;
  for (const auto& v : violations)
    text += v.file + ":" + std::to_string(v.line) + " includes \"" + v.included + "\" (" + v.target + ")\n";
  return text;
}

}  // namespace

TEST(Layering, NoFileIncludesALayerAboveItsOwn) {
  // FIZZ_SOURCE_DIR comes from the build, so the check reads the sources of this checkout and not
  // a copy.
  const auto violations = layering::upwardIncludes(FIZZ_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(Layering, TestAreasShareOnlyThroughTestsSupport) {
  const auto violations = layering::crossAreaIncludes(FIZZ_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(Layering, EveryFolderHasItsLayer) {
  // One path for each kind of folder. A nested folder can outrank the one around it: ZVAdKit lies
  // inside ZVKit, yet counts as 2 where ZVKit counts as 1. A file outside the layers gives -1.
  struct Case {
    const char* path;
    int layer;
  } cases[] = {{"engine/nodes/Label.h", 0},
               {"Classes/ZVKit/ZVCoder.h", 1},
               {"Classes/ZVKit/ZVAdKit/ZVAdUnit.h", 2},
               {"Classes/GameLayer.h", 2},
               {"Classes/Bridge/HostBridge.h", 2},
               {"host/HostCore.cpp", 3},
               {"include/fizzlet/fizzlet.h", 3},
               {"jni/NativeEntryPoints.cpp", 4},
               {"desktop/main.cpp", 4},
               {"web/WebMain.cpp", 4},
               {"tests/unit/x.cpp", 4},
               {"README.md", -1}};
  for (const Case& c : cases) EXPECT_EQ(layering::layerOf(c.path), c.layer) << c.path;
  EXPECT_EQ(layering::testAreaOf("tests/unit/adkit/PointWallTest.cpp"), "tests/unit/adkit");
  // An area is the first three parts of the path, so the deeper folder hd still belongs to
  // tests/scenario/board.
  EXPECT_EQ(layering::testAreaOf("tests/scenario/board/hd/BoardLargeProfileTest.cpp"), "tests/scenario/board");
  EXPECT_EQ(layering::testAreaOf("tests/support/ScenarioHarness.h"), "tests/support");
  EXPECT_EQ(layering::testAreaOf("tests/CMakeLists.txt"), "tests");
  EXPECT_EQ(layering::testAreaOf("engine/nodes/Label.h"), "");
}

TEST(Layering, AnUpwardOrCrossingIncludeIsFoundAtEveryStep) {
  // The process id keeps test processes that run at the same time out of each other's tree.
  const fs::path root = fs::temp_directory_path() / ("fizz-layering-" + std::to_string(getpid()));
  fs::remove_all(root);
  const auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    std::ofstream(root / path) << text;
  };
  // Generated.h exists nowhere in this tree, and the expected lists below have no entry for it.
  write("engine/base/Log.h", "#pragma once\n#include <string>\n#include \"Generated.h\"\n");
  write("engine/nodes/Node.h", "#include \"base/Log.h\"\n#include \"GameData.h\"\n");             // engine -> game
  // Blanks before and after the # are legal in C++, so this spelling has to be found too.
  write("Classes/ZVKit/ZVCoder.h", "#include \"nodes/Node.h\"\n  #  include \"jni/Entry.h\"\n");  // kit -> host
  write("Classes/ZVKit/ZVAdKit/ZVAdUnit.h", "#include \"GameData.h\"\n#include \"ZVCoder.h\"\n");
  write("Classes/GameData.h", "#include \"../desktop/Player.h\"\n");  // game -> host
  write("host/Core.h", "#include \"GameData.h\"\n#include \"fizzlet/api.h\"\n");
  write("include/fizzlet/api.h", "#include \"Entry.h\"\n");  // C API -> host adapter
  write("jni/Entry.h", "#include \"GameData.h\"\n");
  // Both files are on layer 4, and an include within one layer is allowed.
  write("desktop/Player.h", "#include \"Entry.h\"\n");
  write("tests/support/Harness.h", "#include \"GameData.h\"\n");
  write("tests/unit/a/Helper.h", "#include \"support/Harness.h\"\n");
  write("tests/unit/a/ATest.cpp", "#include \"Helper.h\"\n");
  // Only the first include counts as crossing, because tests/support is open to each area.
  write("tests/scenario/b/BTest.cpp", "#include \"unit/a/Helper.h\"\n#include \"support/Harness.h\"\n");
  const auto violations = layering::upwardIncludes(root.string());
  const auto crossing = layering::crossAreaIncludes(root.string());
  // The tree goes before the assertions, since a failed ASSERT leaves the function at once and
  // would skip the removal.
  fs::remove_all(root);
  ASSERT_EQ(crossing.size(), 1u) << describe(crossing);
  EXPECT_EQ(crossing[0].file + " " + crossing[0].target, "tests/scenario/b/BTest.cpp tests/unit/a/Helper.h");
  ASSERT_EQ(violations.size(), 4u) << describe(violations);
  // The results are compared by index, so the scan has to report the files sorted by path.
  EXPECT_EQ(violations[0].file + " " + violations[0].target, "Classes/GameData.h desktop/Player.h");
  EXPECT_EQ(violations[1].file + " " + violations[1].target, "Classes/ZVKit/ZVCoder.h jni/Entry.h");
  EXPECT_EQ(violations[2].file + " " + violations[2].target, "engine/nodes/Node.h Classes/GameData.h");
  EXPECT_EQ(violations[2].line, 2);
  // The include says only "Entry.h", and the target shows that a bare name is looked up across the
  // tree.
  EXPECT_EQ(violations[3].file + " " + violations[3].target, "include/fizzlet/api.h jni/Entry.h");
}
