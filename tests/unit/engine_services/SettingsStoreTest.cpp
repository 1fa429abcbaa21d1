// The settings store: typed values, survival across a restart and a crash, damaged files kept aside.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <random>

#include "resources/FileUtils.h"
#include "services/SettingsStore.h"
#include "support/FileTestSupport.h"

using namespace engine;
using testing_support::failEveryStepOf;
using testing_support::LogCapture;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

namespace {

// The store is one object for the whole process, so each test points it at a file in its own
// temporary folder. TearDown runs before dir_ is destroyed, so the store has left the folder by
// the time the folder goes.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store().setFilePath(path()); }
  void TearDown() override {
    store().setFilePath("");
    AutoreleasePool::current().drain();
  }
  static SettingsStore& store() { return SettingsStore::shared(); }
  std::string path() const { return dir_.file("Settings.xml"); }
  // Points the store at the file and saves best = 12 there, with its last good copy beside it.
  static bool saveBestIn(const std::string& file) {
    // The path comes first because changing it also changes which values the store holds; a value
    // set before it would not belong to this file. The result of the flush goes back to the
    // caller, which asserts it.
    store().setFilePath(file);
    store().setIntegerForKey("best", 12);
    return store().flush();
  }
  TempFolder dir_;
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndRestart) {
  SettingsStore& s = store();
  EXPECT_FALSE(s.getBoolForKey("sound", false));
  EXPECT_TRUE(s.getBoolForKey("sound", true));
  EXPECT_EQ(s.getIntegerForKey("best", 7), 7);
  EXPECT_EQ(s.getStringForKey("name", "none"), "none");
  s.setBoolForKey("sound", true);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would have a wider type.
  s.setIntegerForKey("best", -2147483647 - 1);
  s.setFloatForKey("volume", 0.3f);
  s.setDoubleForKey("ratio", 1.0 / 3.0);
  s.setStringForKey("name", "<Ann & \"Bo\">\n猫");
  s.setStringForKey("empty", "");
  s.setIntegerForKey("best", 1250);  // replaced, not added
  // Not flushed: a restart forgets.
  s.reload();
  // The reload replaced the values in memory with those of the file, where nothing had been saved.
  // That is why every value is set a second time before the flush.
  EXPECT_FALSE(s.hasKey("sound"));
  s.setBoolForKey("sound", true);
  s.setIntegerForKey("best", 1250);
  s.setFloatForKey("volume", 0.3f);
  s.setDoubleForKey("ratio", 1.0 / 3.0);
  s.setStringForKey("name", "<Ann & \"Bo\">\n猫");
  s.setStringForKey("empty", "");
  ASSERT_TRUE(s.flush());
  s.reload();
  EXPECT_TRUE(s.getBoolForKey("sound"));
  EXPECT_EQ(s.getIntegerForKey("best"), 1250);
  // The comparison is exact, here and for the double below: the text in the file must carry enough
  // digits to give back the very same number, not a near one.
  EXPECT_EQ(s.getFloatForKey("volume"), 0.3f);
  EXPECT_EQ(s.getDoubleForKey("ratio"), 1.0 / 3.0);
  EXPECT_EQ(s.getStringForKey("name"), "<Ann & \"Bo\">\n猫");
  EXPECT_TRUE(s.hasKey("empty"));
  EXPECT_EQ(s.getStringForKey("empty", "default"), "");
  // A removal is a change like any other and needs its own flush. The default of -1 after the
  // reload shows that the key is gone from the file and not only from memory.
  s.removeKey("best");
  ASSERT_TRUE(s.flush());
  s.reload();
  EXPECT_EQ(s.getIntegerForKey("best", -1), -1);
}

TEST_F(SettingsStoreTest, ValuesConvertBetweenKinds) {
  SettingsStore& s = store();
  s.setStringForKey("text", "42abc");
  s.setIntegerForKey("int", 3);
  s.setDoubleForKey("huge", 1e300);
  s.setBoolForKey("flag", true);
  // Text is read as a number up to the first character that does not fit, so "42abc" gives 42.
  EXPECT_EQ(s.getIntegerForKey("text"), 42);
  EXPECT_TRUE(s.getBoolForKey("int"));
  EXPECT_EQ(s.getDoubleForKey("int"), 3.0);
  EXPECT_EQ(s.getStringForKey("int"), "3");
  // A double beyond the int range is held at the nearest end of it. The bound has to be applied
  // before the cast, since C++ leaves the cast of 1e300 to int undefined.
  EXPECT_EQ(s.getIntegerForKey("huge"), 2147483647);
  EXPECT_EQ(s.getIntegerForKey("flag"), 1);
  EXPECT_EQ(s.getStringForKey("flag"), "true");
}

TEST_F(SettingsStoreTest, UnwritableTextIsRefusedAndOtherValuesStillFlush) {
  SettingsStore& s = store();
  s.setStringForKey("good", "kept");
  LogCapture logs;
  // The length of 3 is given because a string built from the literal alone would end at the NUL
  // and hold just "a", which is writable text.
  s.setStringForKey("bad", std::string("a\0b", 3));
  s.setIntegerForKey(std::string("\x02key"), 1);
  // One line for each refused call. The refusal happens when the value is set, so the bad text
  // never enters the store and cannot make a later flush fail.
  EXPECT_EQ(logs.lines().size(), 2u);
  EXPECT_FALSE(s.hasKey("bad"));
  ASSERT_TRUE(s.flush());
  s.reload();
  EXPECT_EQ(s.getStringForKey("good"), "kept");
}

TEST_F(SettingsStoreTest, ReadTextThatCannotBeWrittenIsDroppedAndTheRestStillFlushes) {
  // Character references name control characters that no written file may carry.
  const char* cases[] = {"<key>bad</key><string>a&#24;b</string>", "<key>b&#1;d</key><integer>3</integer>",
                         "<key>bad</key><array><string>&#2;</string></array>"};
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    // The file is written past the store, whose setters would refuse such text. The good entries
    // stand on both sides of the bad one, so dropping it must not end the reading early.
    writeBytes(path(), std::string("<plist version=\"1.0\"><dict><key>best</key><integer>12</integer>") + bad +
                           "<key>name</key><string>cat &amp; &#13;</string></dict></plist>");
    LogCapture logs;
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
    EXPECT_EQ(store().getStringForKey("name"), "cat & \r");
    EXPECT_FALSE(store().hasKey("bad"));
    EXPECT_FALSE(logs.lines().empty());
    store().setIntegerForKey("best", 13);
    // The flush works only because the unwritable entry was dropped on reading; kept in memory, it
    // would come up again at every save.
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 13);
    // The carriage return has to be written as a reference again. XML readers turn a raw one into
    // a line feed, and the name would then come back changed.
    EXPECT_EQ(store().getStringForKey("name"), "cat & \r");
  }
}

namespace {

using Notices = std::vector<SettingsStore::Notice>;

// The ways a settings file is found damaged; each replaces the file at path.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

// Every entry expects a saved file at the path: some read it to build the damage, others unlink it
// first. An ASSERT in one of these lambdas leaves only the lambda, so the caller has to check
// HasFatalFailure afterwards.
std::vector<Damage> damages() {
  return {
      {"cut short", [](const std::string& p) { writeBytes(p, readBytes(p).substr(0, readBytes(p).size() / 2)); }},
      {"empty", [](const std::string& p) { writeBytes(p, ""); }},
      {"garbage", [](const std::string& p) { writeBytes(p, "garbage \x01\x02 {"); }},
      {"one flipped byte",
       [](const std::string& p) {
         std::string bytes = readBytes(p);
         // The byte after the "<" is 'd', 0x64, and flipping 0x20 makes it 'D', 0x44. The opening
         // tag no longer matches its closing one, while the file keeps its length.
         bytes[bytes.find("<dict>") + 1] ^= 0x20;
         writeBytes(p, bytes);
       }},
      {"a folder in its place",
       [](const std::string& p) {
         ASSERT_EQ(unlink(p.c_str()), 0);
         ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
         // With a file inside, the folder cannot be removed by a plain rmdir, so it has to be
         // moved aside whole.
         writeBytes(p + "/inside", "x");
       }},
      {"a FIFO in its place",  // opening it for reading would wait for a writer for ever
       [](const std::string& p) {
         ASSERT_EQ(unlink(p.c_str()), 0);
         ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
       }},
      {"oversized",
       [](const std::string& p) {
         std::string bytes = readBytes(p);
         // The comment goes in right after the 6 characters of "<dict>", so the file stays
         // well-formed with all its values. Its spaces alone reach kMaxFileBytes, which leaves the
         // size as the only reason to turn it down.
         bytes.insert(bytes.find("<dict>") + 6, "<!--" + std::string(SettingsStore::kMaxFileBytes, ' ') + "-->");
         writeBytes(p, bytes);
       }},
  };
}

// Names that begin with a dot are not counted, which leaves out "." and "..". A folder that cannot
// be opened counts as 0.
size_t entriesIn(const std::string& folder) {
  size_t n = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

}  // namespace

TEST_F(SettingsStoreTest, DamagedFileGivesBackTheLastGoodValuesAndIsKeptAside) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    // A new folder for each kind of damage starts the numbering of set-aside files again, so the
    // name to look for is .bad-1 every time.
    TempFolder folder;
    const std::string file = folder.file("Settings.xml");
    store().setFilePath(file);
    store().setIntegerForKey("best", 12);
    store().setStringForKey("name", "cat");
    ASSERT_TRUE(store().flush());
    // The bytes are kept from before the damage. They serve twice: the copy must equal them now,
    // and the restored file must equal them after the reload.
    const std::string good = readBytes(file);
    EXPECT_EQ(readBytes(store().getCopyPath()), good);
    d.apply(file);
    if (HasFatalFailure()) return;

    LogCapture logs;
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
    EXPECT_EQ(store().getStringForKey("name"), "cat");
    EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kRestoredFromCopy});
    EXPECT_TRUE(store().takeNotices().empty()) << "told once";
    EXPECT_FALSE(logs.lines().empty());
    // The damage is kept for inspection, and the file is whole again at once.
    struct stat st;
    // lstat only asks whether the name exists. Opening it would not do for every case, as what was
    // set aside may be a folder or a FIFO.
    EXPECT_EQ(lstat((file + ".bad-1").c_str(), &st), 0);
    EXPECT_EQ(readBytes(file), good);
    // The first reload already wrote the good values back to the file, so this one finds nothing
    // to repair and has nothing to tell.
    store().reload();
    EXPECT_TRUE(store().takeNotices().empty());
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
  }
}

TEST_F(SettingsStoreTest, SomethingElseInTheCopysPlaceIsSetAsideAndToldSoTheCopyWorksAgain) {
  struct Case {
    const char* name;
    std::function<void(const std::string& copy)> make;
    mode_t type;
  } cases[] = {
      {"a folder with a file in it",
       [](const std::string& c) {
         ASSERT_EQ(mkdir(c.c_str(), 0755), 0);
         writeBytes(c + "/inside", "x");
       },
       S_IFDIR},
      {"a FIFO", [](const std::string& c) { ASSERT_EQ(mkfifo(c.c_str(), 0644), 0); }, S_IFIFO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string file = folder.file("Settings.xml");
    ASSERT_TRUE(saveBestIn(file));
    // The copy has to go first, because mkdir and mkfifo both fail on a name that is taken.
    ASSERT_EQ(unlink(store().getCopyPath().c_str()), 0);
    c.make(store().getCopyPath());
    if (HasFatalFailure()) return;

    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
    // The settings file itself is good, so the values come from it and the only notice is about
    // the copy.
    EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kCopySetAside});
    struct stat st;
    ASSERT_EQ(lstat((store().getCopyPath() + ".bad-1").c_str(), &st), 0);
    // S_IFMT leaves just the type bits of the mode. An equal type shows that the thing found there
    // was moved as it was, not replaced by a new file.
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
    // No flush has run since the copy was lost, so it was the reload that wrote it anew from the
    // file.
    EXPECT_EQ(readBytes(store().getCopyPath()), readBytes(file));
    // The copy is a copy again: one later damage to the file loses nothing.
    writeBytes(file, "damage");
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
    EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kRestoredFromCopy});
  }
}

TEST_F(SettingsStoreTest, AFileThatMayNotBeReadIsToldAndNeverWrittenOver) {
  struct Case {
    const char* name;
    bool copyKept;  // whether the copy is there to play from
    int error;
  } cases[] = {{"with its copy", true, EACCES}, {"without a copy", false, EACCES}, {"not permitted", true, EPERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string file = folder.file("Settings.xml");
    ASSERT_TRUE(saveBestIn(file));
    if (!c.copyKept) {
      ASSERT_EQ(unlink(store().getCopyPath().c_str()), 0);
    }
    const std::string before = readBytes(file);
    // The error is injected rather than made with file modes, which would not stop a test that
    // runs as root.
    FileUtils::shared().failReadsOf(file, c.error);

    store().reload();
    // With its copy the store plays on from the saved 12. Without one the key is missing and the
    // caller's default of 5 comes back.
    EXPECT_EQ(store().getIntegerForKey("best", 5), c.copyKept ? 12 : 5);
    EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kUnreadable});
    store().setIntegerForKey("best", 20);
    // Saving is refused for as long as the file could not be read. What it holds is unknown to the
    // store, and a write would replace it with the copy's values or the defaults.
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().lastSaveFailure(), SettingsStore::SaveFailure::kNotAllowed);
    EXPECT_TRUE(store().takeNotices().empty()) << "the first notice said that nothing is saved";
    EXPECT_EQ(readBytes(file), before) << "neither set aside nor replaced";
    EXPECT_NE(access((file + ".bad-1").c_str(), F_OK), 0);
    // The copy is left as it was found: not removed where it existed, and not created where it did
    // not.
    EXPECT_EQ(access(store().getCopyPath().c_str(), F_OK) == 0, c.copyKept);

    // Readable again: the player's own file comes back, untouched.
    FileUtils::shared().failReadsOf("");
    store().reload();
    // The 20 set meanwhile was never saved, so the reload drops it and the file's own 12 returns.
    // The flush below works again because this load could read the file.
    EXPECT_EQ(store().getIntegerForKey("best"), 12);
    EXPECT_TRUE(store().takeNotices().empty());
    EXPECT_TRUE(store().flush());
  }
}

TEST_F(SettingsStoreTest, SetAsideFilesWithLongNumbersStillFallUnderTheCap) {
  // Left by someone else, or by a long life: numbers past nine digits, and one too long to count.
  const std::string huge = "123456789012345678901234";
  for (const std::string& n : {std::string("3"), std::string("1234567890"), huge})
    writeBytes(path() + ".bad-" + n, "old " + n);
  store().setIntegerForKey("best", 1);
  ASSERT_TRUE(store().flush());
  // No save is needed between the rounds: each reload restores the file from its copy, so best
  // stays 1 while each round adds one set-aside file.
  for (int round = 0; round < SettingsStore::kKeptAside; ++round) {
    writeBytes(path(), "damage");
    store().reload();
    ASSERT_EQ(store().getIntegerForKey("best"), 1);
  }
  EXPECT_EQ(readBytes(path() + ".bad-1234567891"), "damage") << "numbered past the highest";
  // Numbering goes on from 1234567890, so five rounds use the numbers ending in 1 to 5. The
  // 24-digit number fits no 64-bit integer and does not take part in finding the highest, yet its
  // file is removed with the old ones.
  EXPECT_EQ(readBytes(path() + ".bad-1234567895"), "damage");
  EXPECT_EQ(entriesIn(dir_.path()), 2u + SettingsStore::kKeptAside) << "the file, its copy and the newest five";
  EXPECT_NE(access((path() + ".bad-" + huge).c_str(), F_OK), 0);
  EXPECT_NE(access((path() + ".bad-3").c_str(), F_OK), 0);
}

TEST_F(SettingsStoreTest, DamagedCopiesAreNeverOverwrittenAndOnlyTheNewestAreKept) {
  store().setIntegerForKey("best", 1);
  ASSERT_TRUE(store().flush());
  std::vector<std::string> kept;
  // Two rounds more than the bound, so that the two oldest must go. In round 1 the copy holds 1,
  // which comes back, and 2 is saved; round 2 then gets 2 back, and so on.
  for (int round = 1; round <= SettingsStore::kKeptAside + 2; ++round) {
    const std::string damage = "damage " + std::to_string(round);
    writeBytes(path(), damage);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), round) << "the last save is what comes back";
    store().setIntegerForKey("best", round + 1);
    ASSERT_TRUE(store().flush());
    kept.push_back(damage);
  }
  // The newest ones, each under its own name; the oldest beyond the bound are gone.
  for (int n = 1; n <= SettingsStore::kKeptAside + 2; ++n) {
    const std::string aside = path() + ".bad-" + std::to_string(n);
    // Numbers are not used again after a removal. With a bound of five, .bad-1 and .bad-2 are gone
    // and .bad-3 still holds kept[2], "damage 3".
    if (n <= 2)
      EXPECT_NE(access(aside.c_str(), F_OK), 0) << aside;
    else
      EXPECT_EQ(readBytes(aside), kept[n - 1]) << aside;
  }
}

TEST_F(SettingsStoreTest, BothFilesDamagedGiveTheDefaultsAndBothAreKeptAside) {
  store().setIntegerForKey("best", 12);
  ASSERT_TRUE(store().flush());
  writeBytes(path(), "file damage");
  writeBytes(store().getCopyPath(), "copy damage");
  store().reload();
  EXPECT_EQ(store().getIntegerForKey("best", 5), 5);
  // Two damaged files still make one notice, and it is the reset that is told, since no values
  // could be restored.
  EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kResetToDefaults});
  EXPECT_EQ(readBytes(path() + ".bad-1"), "file damage");
  EXPECT_EQ(readBytes(store().getCopyPath() + ".bad-1"), "copy damage");
  store().setIntegerForKey("best", 7);
  ASSERT_TRUE(store().flush());
  store().reload();
  EXPECT_EQ(store().getIntegerForKey("best"), 7);
  EXPECT_TRUE(store().takeNotices().empty());
  // A damaged file without any copy (as an older version left it) is the same case.
  ASSERT_EQ(unlink(store().getCopyPath().c_str()), 0);
  writeBytes(path(), "again");
  store().reload();
  EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kResetToDefaults});
  // The number is 2 because .bad-1 from the first damage is still there and must not be
  // overwritten.
  EXPECT_EQ(readBytes(path() + ".bad-2"), "again");
  // A first start is no damage.
  TempFolder fresh;
  store().setFilePath(fresh.file("Settings.xml"));
  EXPECT_FALSE(store().hasKey("best"));
  EXPECT_TRUE(store().takeNotices().empty());
  // Loading from a folder without any settings creates nothing. Files appear only with a flush.
  EXPECT_EQ(entriesIn(fresh.path()), 0u);
}

TEST_F(SettingsStoreTest, AFailureAtAnyStepOfAFlushLeavesTheSavedValuesWholeAndIsTold) {
  store().setIntegerForKey("best", 1);
  ASSERT_TRUE(store().flush());
  int value = 1;
  const int steps = failEveryStepOf(
      [&] {
        // Each run saves a new number, so the file shows whether this very save arrived. If saving
        // 2 fails before the file is replaced, the reload gives 1 and value steps back to 1; if
        // only the copy fails, the file holds 2 and value stays.
        store().setIntegerForKey("best", ++value);
        return store().flush();
      },
      [&](bool saved) {
        // Either the file took the new value (only the copy failed) or both files hold the old one.
        const Notices told = store().takeNotices();
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("best"), saved ? value : value - 1);
        EXPECT_TRUE(store().takeNotices().empty()) << "the files read back whole";
        EXPECT_EQ(told, saved ? Notices{} : Notices{SettingsStore::Notice::kSaveFailed});
        // The two files agree even where only the copy's step failed, because the reload between
        // has brought the copy up to date.
        EXPECT_EQ(readBytes(store().getCopyPath()), readBytes(path()));
        if (!saved) --value;
      });
  EXPECT_EQ(steps, 8) << "the file and its copy: open, write, sync, rename each";
  store().reload();
  EXPECT_EQ(store().getIntegerForKey("best"), value);
  EXPECT_EQ(entriesIn(dir_.path()), 2u) << "no temporary file is left";
}

TEST_F(SettingsStoreTest, UnwritableOrFullFolderFailsEverySaveButIsToldOnceAndHarmsNothing) {
  using Failure = SettingsStore::SaveFailure;
  struct Case {
    const char* name;
    FileStep step;
    int error;
    Failure cause;  // what the player is told
  } cases[] = {
      {"unwritable", FileStep::kOpen, EACCES, Failure::kNotAllowed},
      {"read-only disk", FileStep::kRename, EROFS, Failure::kNotAllowed},
      {"full", FileStep::kWrite, ENOSPC, Failure::kNoSpace},
      {"over quota", FileStep::kSync, EDQUOT, Failure::kNoSpace},
      {"folder gone", FileStep::kOpen, ENOENT, Failure::kFolderGone},
      {"I/O error", FileStep::kSync, EIO, Failure::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Successful saves and a reload lie between the cases, yet each case expects a notice of its
    // own. Being told once holds for one run of failures, not for the life of the store.
    store().setIntegerForKey("best", 10);
    ASSERT_TRUE(store().flush());
    store().reload();
    const std::string before = readBytes(path());
    // The last argument makes the failure stay, so all three saves below meet it and not just the
    // first.
    FileUtils::shared().failStep(1, c.step, c.error, true);
    for (int save = 0; save < 3; ++save) {
      store().setIntegerForKey("best", 20 + save);
      EXPECT_FALSE(store().flush());
      // The cause is renewed by every failed save, unlike the notice, which is given a single
      // time. A caller can therefore still ask for it after the notice was taken.
      EXPECT_EQ(store().lastSaveFailure(), c.cause);
    }
    EXPECT_EQ(store().takeNotices(), Notices{SettingsStore::Notice::kSaveFailed}) << "once, not at every save";
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(readBytes(store().getCopyPath()), before);
    // The space comes back: the next save keeps what was played meanwhile.
    FileUtils::shared().failStep(0);
    // Failed saves do not drop the values in memory. The loop set 20, 21 and 22, so this flush
    // writes 22 without anything being set again.
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(store().lastSaveFailure(), Failure::kNone);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("best"), 22);
  }
}

TEST_F(SettingsStoreTest, ARemovedFolderIsTheCauseASaveNames) {
  TempFolder parent;
  const std::string folder = parent.file("data");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  store().setFilePath(folder + "/Settings.xml");
  store().setIntegerForKey("best", 3);
  ASSERT_TRUE(store().flush());
  ASSERT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
  // Nothing has changed since the last save, but the flush still goes to the disk and so notices
  // the loss. It does not make the folder again. No error is injected here: the cause comes from
  // the real file system.
  EXPECT_FALSE(store().flush());
  EXPECT_TRUE(store().lastFlushFailed());
  EXPECT_EQ(store().lastSaveFailure(), SettingsStore::SaveFailure::kFolderGone);
}

TEST_F(SettingsStoreTest, DefaultFileIsInTheWritableFolder) {
  store().setFilePath("");
  // "/Settings.xml" has 13 characters. A shorter path would make the subtraction wrap round, and
  // substr would throw instead of failing the comparison.
  EXPECT_EQ(store().getFilePath().substr(store().getFilePath().size() - 13), "/Settings.xml");
}

// A child flushes new states in a tight loop and is killed at random moments. Every time, the file
// must read back as one complete state: the one before the kill or a later one, never a mixture.
TEST_F(SettingsStoreTest, SurvivesBeingKilledWhileFlushing) {
  const std::string padding(4000, 'x');  // big enough that a torn write would show
  // The number n goes into every value, so values from two different saves cannot pass for one
  // state. The eight paddings bring the file above 32000 bytes.
  auto writeState = [&](int n) {
    store().setIntegerForKey("n", n);
    store().setStringForKey("check", "state-" + std::to_string(n));
    for (int k = 0; k < 8; ++k) store().setStringForKey("pad" + std::to_string(k), padding + std::to_string(n));
  };
  writeState(0);
  ASSERT_TRUE(store().flush());
  // The fixed seed gives the same delays on every run. Where in a flush the kill lands still
  // depends on the machine.
  std::mt19937 random(20261222u);
  int lastSeen = 0;
  for (int round = 0; round < 200; ++round) {
    // Through the pipe the child reports that its first flush is done. Without it an early kill
    // could come before any save, and the check that n has grown would fail.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      store().reload();
      int n = store().getIntegerForKey("n");
      writeState(++n);
      store().flush();
      // One state is on disk; from here on the kill may land anywhere, mid-write included.
      if (write(ready[1], "x", 1) != 1) _exit(1);
      // The child never leaves this loop by itself. It must not return into the test, where it
      // would go on as a second copy of the test program.
      for (;;) {
        writeState(++n);
        store().flush();
      }
    }
    // The parent closes its own writing end, or the read below would wait for ever if the child
    // died without a word. As it is, the read then returns 0 and the assertion fails.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "round " << round;
    close(ready[0]);
    // A wait of 0 to 2999 microseconds, counted from the first completed flush.
    usleep(random() % 3000);
    kill(child, SIGKILL);
    int status = 0;
    // The child has to be gone before the store reads the file, so that nobody else is writing.
    // Waiting also clears the dead process, which would otherwise pile up over 200 rounds.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Being ended by a signal shows that the child was still flushing when it was killed and had
    // not given up through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    store().reload();
    int n = store().getIntegerForKey("n", -1);
    // The new number must be greater, not just equal: if the file held 0, the child saved 1 before
    // its byte came through. Finding 0 again would mean that a finished save was lost.
    ASSERT_GT(n, lastSeen) << "round " << round;
    ASSERT_EQ(store().getStringForKey("check"), "state-" + std::to_string(n)) << "round " << round;
    for (int k = 0; k < 8; ++k) {
      ASSERT_EQ(store().getStringForKey("pad" + std::to_string(k)), padding + std::to_string(n)) << "round " << round;
    }
    lastSeen = n;
  }
  // A torn file would have been set aside under this name and restored from the copy, with values
  // that could still look right. Its absence shows that the file itself was whole after the kills.
  EXPECT_NE(access((path() + ".bad-1").c_str(), F_OK), 0);
  EXPECT_TRUE(store().takeNotices().empty());
  // Temporary files of killed flushes are cleared when the store loads: the file and its copy are left.
  EXPECT_EQ(entriesIn(dir_.path()), 2u);
}
