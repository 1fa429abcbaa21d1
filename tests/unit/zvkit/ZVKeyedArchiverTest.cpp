// The keyed coder and archive files on disk: what comes back, what is left out, and what is logged.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ZVCoder.h"
#include "ZVCoding.h"
#include "ZVEncryptRC4.h"
#include "ZVKeyedArchiver.h"
#include "ZVNumber.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefDouble.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "resources/PropertyList.h"
#include "support/FileTestSupport.h"

using namespace zorviks;
using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace {

// A stored object with a time stamp and a name, as the kit's records are.
class Stamp : public ZVCoding {
 public:
  int seconds = 0;
  RefString* name = nullptr;
  ~Stamp() override { engine::releaseAndClear(name); }
  static Stamp* create(int s, const char* n) {
    auto* st = new Stamp();
    st->seconds = s;
    // The name keeps a reference of its own, which the destructor gives back. Without a name the
    // field stays null, and the coder then leaves the entry out.
    if (n) engine::assignRetained(st->name, RefString::create(n));
    st->autorelease();
    return st;
  }
  void encodeWithCoder(ZVCoder* coder) override {
    coder->encodeIntForKey(seconds, "seconds");
    coder->encodeStringForKey(name, "name");
  }
  void initWithCoder(ZVCoder* coder) override {
    // The fallback -1 differs from the field's initial 0, so a missing entry can be told from an
    // untouched object.
    seconds = coder->decodeIntForKey("seconds", -1);
    engine::assignRetained(name, coder->decodeStringForKey("name"));
  }
};

std::vector<std::string> keysOf(const RefDictionary* d) {
  std::vector<std::string> out;
  // An integer key is listed with a leading "#", so 42 and "42" look different in the comparisons
  // below.
  for (const auto& e : d->entries()) out.push_back(e.key.isInteger ? "#" + std::to_string(e.key.integer) : e.key.text);
  return out;
}

ZVNumber* numberAt(const RefDictionary* d, const std::string& key) {
  // Gives null both for a missing key and for a value that is no ZVNumber.
  return dynamic_cast<ZVNumber*>(d->objectForKey(key));
}

class Archive : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override {
    engine::setLogSink(previousSink);
    engine::AutoreleasePool::current().drain();
  }
  RefString* path(const char* name = "a.plist") { return RefString::create(folder + "/" + name); }
  size_t countLog(const std::string& line) const {
    size_t n = 0;
    // The comparison adds 1 for each line that matches in full; a line that only contains the text
    // does not count.
    for (const auto& l : logLines) n += l == line;
    return n;
  }

  // Has to stay above folder, because members are initialized in the order of their declaration
  // and folder reads its path.
  testing_support::TempFolder temp;
  const std::string folder = temp.path();
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
  RefString* key = RefString::create("zvkit-test-key-18c");
};

}  // namespace

TEST_F(Archive, RoundTripOnDisk) {
  // Has the same two keys as the stored form of a coded object but names another class, so it has
  // to come back as a plain dictionary and not as a ZVCoder.
  RefDictionary* foreign = RefDictionary::create();
  foreign->setObject(RefString::create("SomethingElse"), "CodingClass");
  foreign->setObject(RefDictionary::create(), "CodingValue");
  RefDictionary* nested = RefDictionary::create();
  nested->setObject(engine::RefInteger::create(-3), 5);
  RefArray* list = RefArray::create();
  list->addObject(engine::RefInteger::create(1));
  list->addObject(engine::RefDouble::create(1.0));  // left out: the array comes back shorter
  list->addObject(Stamp::create(77, nullptr));

  RefDictionary* source = RefDictionary::create();
  source->setObject(engine::RefInteger::create(7), "int");
  source->setObject(engine::RefFloat::create(1.5f), "float");
  source->setObject(engine::RefBool::create(true), "bool");
  source->setObject(engine::RefDouble::create(2.0), "double");
  source->setObject(RefString::create("text"), "string");
  // An integer key, which JSON can hold only as text; it is looked up as "42" after reading.
  source->setObject(RefString::create("answer"), 42);
  source->setObject(Stamp::create(1234, "first"), "stamp");
  source->setObject(list, "list");
  source->setObject(nested, "nested");
  source->setObject(foreign, "foreign");

  ASSERT_TRUE(ZVKeyedArchiver::archiveDictionarytoFile(source, key, path()));
  // One line for the RefDouble in the list and one for the one under "double". Leaving them out
  // does not make the archiving fail.
  EXPECT_EQ(countLog("ZVCoder unsupport object found in dictionary"), 2u);

  RefDictionary* back = ZVKeyedArchiver::unarchiveFromFile(key, path());
  ASSERT_NE(back, nullptr);
  // The order of insertion is kept, "double" is gone, and the key 42 has no "#" because it is text
  // now.
  EXPECT_EQ(keysOf(back),
            (std::vector<std::string>{"int", "float", "bool", "string", "42", "stamp", "list", "nested", "foreign"}));
  struct Expect {
    const char* key;
    int type;
    double value;
  };
  // The engine's number objects come back as ZVNumber, each with the type it was stored from.
  for (const Expect& e :
       {Expect{"int", ZVNumber::kInt, 7}, Expect{"float", ZVNumber::kFloat, 1.5}, Expect{"bool", ZVNumber::kBool, 1}}) {
    ZVNumber* n = numberAt(back, e.key);
    ASSERT_NE(n, nullptr) << e.key;
    EXPECT_EQ(n->valueType(), e.type) << e.key;
    EXPECT_EQ(n->doubleValue(), e.value) << e.key;
  }
  EXPECT_EQ(static_cast<RefString*>(back->objectForKey("42"))->getString(), "answer");

  // The archive does not rebuild a Stamp. It hands back a ZVCoder, and the caller makes the object
  // and fills it with initWithCoder.
  auto* coder = dynamic_cast<ZVCoder*>(back->objectForKey("stamp"));
  ASSERT_NE(coder, nullptr);
  auto* restored = new Stamp();
  restored->initWithCoder(coder);
  EXPECT_EQ(restored->seconds, 1234);
  EXPECT_EQ(restored->name->getString(), "first");
  restored->release();
  EXPECT_EQ(coder->decodeIntForKey("missing", 99), 99);
  EXPECT_EQ(coder->decodeIntForKey("name", 5), 5);  // a string is no number

  auto* backList = dynamic_cast<RefArray*>(back->objectForKey("list"));
  ASSERT_NE(backList, nullptr);
  // Three went in and the double in the middle was dropped, so the stamp moved from index 2 to
  // index 1.
  ASSERT_EQ(backList->count(), 2u);
  auto* inList = dynamic_cast<ZVCoder*>(backList->objectAtIndex(1));
  ASSERT_NE(inList, nullptr);
  EXPECT_EQ(inList->decodeIntForKey("seconds"), 77);
  // The stamp was made without a name, so there is no entry to read.
  EXPECT_EQ(inList->decodeStringForKey("name"), nullptr);

  auto* backNested = dynamic_cast<RefDictionary*>(back->objectForKey("nested"));
  ASSERT_NE(backNested, nullptr);
  EXPECT_EQ(numberAt(backNested, "5")->intValue(), -3);
  auto* backForeign = dynamic_cast<RefDictionary*>(back->objectForKey("foreign"));
  ASSERT_NE(backForeign, nullptr);
  EXPECT_EQ(keysOf(backForeign), (std::vector<std::string>{"CodingClass", "CodingValue"}));
}

TEST_F(Archive, FileHoldsOneEntryOfEncipheredCompactJson) {
  RefDictionary* source = RefDictionary::create();
  source->setObject(Stamp::create(1700000000, nullptr), "showFeatureAlertDate");
  source->setObject(engine::RefInteger::create(3), "featureGameIndex");
  ASSERT_TRUE(ZVKeyedArchiver::archiveDictionarytoFile(source, key, path()));

  RefDictionary* file = engine::PropertyList::dictionaryWithContentsOfFile(path()->getString());
  ASSERT_NE(file, nullptr);
  // The file itself is an ordinary property list; everything that was archived sits in the text of
  // this one entry.
  EXPECT_EQ(keysOf(file), std::vector<std::string>{"kZVKeyedArchiverKey"});
  auto* stored = dynamic_cast<RefString*>(file->objectForKey("kZVKeyedArchiverKey"));
  ASSERT_NE(stored, nullptr);
  // Deciphering by hand fixes the exact format: no blanks, keys in the order of insertion, and a
  // coded object wrapped in CodingClass and CodingValue. The stamp's null name does not appear. A
  // change here would make existing archives unreadable or different.
  EXPECT_EQ(ZVEncryptRC4::decrypt(stored, key)->getString(),
            "{\"showFeatureAlertDate\":{\"CodingClass\":\"ZVCoder\",\"CodingValue\":{\"seconds\":1700000000}},"
            "\"featureGameIndex\":3}");
}

TEST_F(Archive, UnreadableFilesGiveNull) {
  RefDictionary* source = RefDictionary::create();
  source->setObject(engine::RefInteger::create(1), "a");
  ASSERT_TRUE(ZVKeyedArchiver::archiveDictionarytoFile(source, key, path()));

  logLines.clear();
  // The wrong key still gives bytes, but they do not parse as a dictionary, and that is where the
  // attempt ends and is logged.
  EXPECT_EQ(ZVKeyedArchiver::unarchiveFromFile(RefString::create("a different key!!!"), path()), nullptr);
  EXPECT_EQ(logLines, std::vector<std::string>{"ZVKeyedArchiver::unarchiveFromFile no dic found"});

  logLines.clear();
  // A file that does not exist also gives null, but it is an ordinary case and leaves no line in
  // the log.
  EXPECT_EQ(ZVKeyedArchiver::unarchiveFromFile(key, path("missing.plist")), nullptr);
  EXPECT_TRUE(logLines.empty());

  // Property lists without the entry, with another kind there, or with damaged Base64.
  const char* bodies[] = {
      "<dict><key>other</key><string>x</string></dict>",
      "<dict><key>kZVKeyedArchiverKey</key><integer>5</integer></dict>",
      "<dict><key>kZVKeyedArchiverKey</key><string></string></dict>",
      "<dict><key>kZVKeyedArchiverKey</key><string>!!!!</string></dict>",
      "<dict><key>kZVKeyedArchiverKey</key><string>Zm9vY=</string></dict>",
      "not a property list at all",
  };
  // The damaged Base64 makes the decoder print to both streams, so they are captured to keep the
  // test output readable.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (const char* body : bodies) {
    // Each round replaces the file, and the unnamed stream has closed it before the next statement
    // reads it.
    std::ofstream(folder + "/raw.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                         << body << "</plist>\n";
    EXPECT_EQ(ZVKeyedArchiver::unarchiveFromFile(key, path("raw.plist")), nullptr) << body;
  }
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
}

TEST_F(Archive, ArchivingFailuresReportFalse) {
  RefDictionary* source = RefDictionary::create();
  source->setObject(engine::RefInteger::create(1), "a");
  EXPECT_FALSE(ZVKeyedArchiver::archiveDictionarytoFile(nullptr, key, path()));
  EXPECT_FALSE(ZVKeyedArchiver::archiveDictionarytoFile(source, nullptr, path()));
  EXPECT_FALSE(ZVKeyedArchiver::archiveDictionarytoFile(source, key, nullptr));
  // Each of the three calls above has one null argument and logs exactly one line.
  EXPECT_EQ(countLog("ZVKeyedArchiver::archiveDictionarytoFile param can't be NULL"), 3u);

  RefDictionary* unwritable = RefDictionary::create();
  // JSON has no form for infinity, so the encoder has to give up, and no archive is written.
  unwritable->setObject(engine::RefFloat::create(HUGE_VALF), "inf");
  EXPECT_FALSE(ZVKeyedArchiver::archiveDictionarytoFile(unwritable, key, path()));
  EXPECT_EQ(countLog("Json encode error"), 1u);

  // The cipher refuses an empty key and returns null, which has to reach the caller as a failure.
  EXPECT_FALSE(ZVKeyedArchiver::archiveDictionarytoFile(source, RefString::create(""), path()));
  // A write that fails is not reported as saved.
  EXPECT_FALSE(ZVKeyedArchiver::archiveDictionarytoFile(source, key, RefString::create(folder + "/no/such/dir/a")));
  // Each test has its own folder, so a file here could only come from one of the refused calls
  // above.
  EXPECT_EQ(access((folder + "/a.plist").c_str(), F_OK), -1);
}

TEST(Coder, EncodesAndDecodesByKey) {
  ZVCoder* coder = ZVCoder::create();
  coder->encodeFloatForKey(0.25f, "f");
  // A double given to the coder directly is kept as a ZVNumber, unlike a RefDouble inside a
  // dictionary, which is left out.
  coder->encodeDoubleForKey(0.7, "d");
  coder->encodeIntForKey(-5, "i");
  // Above 2147483647, so a path through a 32-bit int would change the value.
  coder->encodeInt64ForKey(5000000000LL, "l");
  coder->encodeBoolForKey(true, "b");
  coder->encodeStringForKey(RefString::create("s"), "s");
  coder->encodeStringForKey(nullptr, "none");
  RefArray* array = RefArray::create();
  array->addObject(engine::RefInteger::create(2));
  coder->encodeArrayForKey(array, "a");
  RefDictionary* dictionary = RefDictionary::create();
  dictionary->setObject(engine::RefBool::create(false), "x");
  coder->encodeDictionaryForKey(dictionary, "dict");
  coder->encodeObjectForKey(Stamp::create(9, "n"), "o");
  coder->encodeObjectForKey(nullptr, "nobody");

  RefDictionary* stored = coder->getEncodeDic();
  // The null string "none" and the null object "nobody" leave no entry behind, not even an empty
  // one.
  EXPECT_EQ(keysOf(stored), (std::vector<std::string>{"f", "d", "i", "l", "b", "s", "a", "dict", "o"}));
  const std::pair<const char*, int> types[] = {{"f", ZVNumber::kFloat},
                                               {"d", ZVNumber::kDouble},
                                               {"i", ZVNumber::kInt},
                                               {"l", ZVNumber::kInt64},
                                               {"b", ZVNumber::kBool}};
  for (const auto& t : types) EXPECT_EQ(numberAt(stored, t.first)->valueType(), t.second) << t.first;

  // Reads the same dictionary in memory with no JSON text between, so the floating-point values
  // can be compared exactly.
  ZVCoder* reader = ZVCoder::getDecodeObject(stored);
  EXPECT_EQ(reader->decodeFloatForKey("f"), 0.25f);
  EXPECT_EQ(reader->decodeDoubleForKey("d"), 0.7);
  EXPECT_EQ(reader->decodeIntForKey("i"), -5);
  EXPECT_EQ(reader->decodeInt64ForKey("l"), 5000000000LL);
  EXPECT_TRUE(reader->decodeBoolForKey("b"));
  EXPECT_EQ(reader->decodeStringForKey("s")->getString(), "s");
  EXPECT_EQ(reader->decodeArrayForKey("a")->count(), 1u);
  EXPECT_FALSE(reader->decodeDictionaryForKey("dict") == nullptr);
  // Has to stop the test on null, because the next line uses the result.
  ASSERT_NE(reader->decodeObjectForKey("o"), nullptr);
  EXPECT_EQ(reader->decodeObjectForKey("o")->decodeIntForKey("seconds"), 9);
  // Missing keys and values of another kind give the defaults.
  EXPECT_EQ(reader->decodeFloatForKey("s", 2.0f), 2.0f);
  EXPECT_EQ(reader->decodeInt64ForKey("nope", 8), 8);
  EXPECT_TRUE(reader->decodeBoolForKey("nope", true));
  // An existing number is not turned into text; with no fallback given, the answer is null.
  EXPECT_EQ(reader->decodeStringForKey("i"), nullptr);
  EXPECT_EQ(reader->decodeArrayForKey("dict"), nullptr);
  // The fallback comes back as the very same object, since "a" holds an array and no dictionary.
  EXPECT_EQ(reader->decodeDictionaryForKey("a", dictionary), dictionary);
  // A plain dictionary does not pass for a coded object.
  EXPECT_EQ(reader->decodeObjectForKey("dict"), nullptr);

  RefArray* target = RefArray::create();
  ZVCoder::encodeArrayToArray(array, target);
  ZVCoder::encodeDictionaryToArray(dictionary, target);
  ZVCoder::encodeDictionaryToArray(nullptr, target);
  // The array and the dictionary were each added as one element, and the null dictionary added
  // nothing.
  EXPECT_EQ(target->count(), 2u);
  EXPECT_EQ(ZVCoder::getEncodeDictionary(nullptr), nullptr);
  EXPECT_EQ(ZVCoder::getDecodeArray(nullptr), nullptr);
  // A coder made from null still has a dictionary of its own to encode into.
  EXPECT_NE(ZVCoder::create(nullptr)->getEncodeDic(), nullptr);
  // This test has no fixture, so it drains the pool itself, after the last use of the objects.
  engine::AutoreleasePool::current().drain();
}
