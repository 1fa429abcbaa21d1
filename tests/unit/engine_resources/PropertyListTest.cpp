// Property lists: round trips of every kind of value, key order and escaping; damaged lists.
#include <gtest/gtest.h>

#include <cmath>

#include "base/RefArray.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefDouble.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "resources/PropertyList.h"
#include "support/FileTestSupport.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// Structural equality as a reader would see it: a written RefFloat comes back as the RefDouble of that float.
::testing::AssertionResult sameValue(const RefObject* a, const RefObject* b, const std::string& where) {
  // The prefix is the path down to the failing value, so a mismatch deep in the tree names its
  // place: the string inside the nested list of everyKind() would be reported as "/list[1]/b[0]:
  // string differs".
  auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << where << ": " << why; };
  // Two null pointers count as a failure too, not as equal. Past this line both pointers can be
  // dereferenced and cast.
  if (!a || !b) return fail("missing value");
  // The class of a picks the branch, and each branch then demands the matching class of b.
  // RefFloat is the one exception, because it is compared against a RefDouble.
  if (auto* da = dynamic_cast<const RefDictionary*>(a)) {
    auto* db = dynamic_cast<const RefDictionary*>(b);
    // Equal counts are a precondition of the loop below, which tests the end of a alone and would
    // otherwise run past the end of b.
    if (!db || da->count() != db->count()) return fail("dictionary differs in size");
    // Both dictionaries are walked in step rather than looked up by key, so the same entries in
    // another order are a difference.
    auto ia = da->entries().begin();
    auto ib = db->entries().begin();
    for (; ia != da->entries().end(); ++ia, ++ib) {
      // A property list has text keys, so an integer key is compared by its decimal form: 7 in the
      // original matches "7" in the copy. A copy that still holds an integer key fails.
      std::string ka = ia->key.isInteger ? std::to_string(ia->key.integer) : ia->key.text;
      if (ib->key.isInteger || ka != ib->key.text) return fail("key order differs at " + ka);
      auto r = sameValue(ia->value, ib->value, where + "/" + ka);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (auto* aa = dynamic_cast<const RefArray*>(a)) {
    auto* ab = dynamic_cast<const RefArray*>(b);
    // The size check comes first because the loop indexes both arrays with the count of a.
    if (!ab || aa->count() != ab->count()) return fail("array differs in size");
    for (size_t i = 0; i < aa->count(); ++i) {
      auto r = sameValue(aa->objectAtIndex(i), ab->objectAtIndex(i), where + "[" + std::to_string(i) + "]");
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (auto* s = dynamic_cast<const RefString*>(a)) {
    auto* t = dynamic_cast<const RefString*>(b);
    if (!t || s->getString() != t->getString()) return fail("string differs");
    return ::testing::AssertionSuccess();
  }
  if (auto* i = dynamic_cast<const RefInteger*>(a)) {
    auto* j = dynamic_cast<const RefInteger*>(b);
    if (!j || i->getValue() != j->getValue()) return fail("integer differs");
    return ::testing::AssertionSuccess();
  }
  if (auto* d = dynamic_cast<const RefDouble*>(a)) {
    auto* e = dynamic_cast<const RefDouble*>(b);
    // NaN is unequal to itself, so a pair of NaNs is accepted explicitly. Infinities of the same
    // sign pass through the plain comparison.
    if (!e || !(d->getValue() == e->getValue() || (std::isnan(d->getValue()) && std::isnan(e->getValue()))))
      return fail("real differs");
    return ::testing::AssertionSuccess();
  }
  if (auto* f = dynamic_cast<const RefFloat*>(a)) {
    auto* e = dynamic_cast<const RefDouble*>(b);
    // The comparison is made at float precision. 0.1f widened to double is about 0.10000000149,
    // which differs from the double 0.1, yet both narrow to the same float and pass.
    if (!e || static_cast<float>(e->getValue()) != f->getValue()) return fail("float differs");
    return ::testing::AssertionSuccess();
  }
  if (auto* x = dynamic_cast<const RefBool*>(a)) {
    auto* y = dynamic_cast<const RefBool*>(b);
    if (!y || x->getValue() != y->getValue()) return fail("bool differs");
    return ::testing::AssertionSuccess();
  }
  // A class without a branch above fails here, so a new kind of value needs its own branch before
  // it can be compared.
  return fail("unexpected kind");
}

// Builds the tree that the round trip writes, and that the damaged-list test turns into valid XML
// before cutting it short. A kind of value added here is covered by both tests.
RefDictionary* everyKind() {
  RefDictionary* root = RefDictionary::create();
  // Deliberately not in alphabetical order: the reader must keep document order.
  root->setObject(RefString::create("a <b> & \"c\" 'd' \r\n\ttab ]]> é 猫"), "zeta");
  // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit in an
  // int, so its negation would not be an int expression.
  root->setObject(RefInteger::create(-2147483647 - 1), "alpha");
  root->setObject(RefInteger::create(2147483647), "max");
  // 0.1 has no exact binary form, so it comes back equal only if enough digits are written; 17
  // significant digits suffice for a double.
  root->setObject(RefDouble::create(0.1), "real");
  // This magnitude is far below the range of float and would turn into zero if it passed through
  // one, or through a fixed number of decimals.
  root->setObject(RefDouble::create(-1e-300), "tiny");
  root->setObject(RefDouble::create(INFINITY), "inf");
  root->setObject(RefFloat::create(0.1f), "float");
  root->setObject(RefBool::create(true), "yes");
  root->setObject(RefBool::create(false), "no");
  // An empty string has to come back as a string, not as a missing value, and the three spaces in
  // the next entry must not be trimmed as layout.
  root->setObject(RefString::create(""), "empty");
  root->setObject(RefString::create("   "), "spaces");
  root->setObject(RefString::create("x"), "key with <markup> & spaces");
  RefArray* list = RefArray::create();
  list->addObject(RefInteger::create(1));
  RefDictionary* inner = RefDictionary::create();
  inner->setObject(RefArray::create(), "emptyArray");
  inner->setObject(RefDictionary::create(), "emptyDict");
  RefArray* deeper = RefArray::create();
  deeper->addObject(RefString::create("deep"));
  // "b" goes in before "a", so keeping the order is tested in a nested dictionary as well as at
  // the root.
  inner->setObject(deeper, "b");
  inner->setObject(RefString::create("first"), "a");
  list->addObject(inner);
  list->addObject(RefString::create("last"));
  root->setObject(list, "list");
  return root;
}

}  // namespace

TEST(PropertyList, EveryKindSurvivesAWriteAndReadInOrder) {
  TempFolder dir;
  RefDictionary* original = everyKind();
  std::string path = dir.file("every.plist");
  ASSERT_TRUE(PropertyList::writeToFile(original, path));
  RefDictionary* back = PropertyList::dictionaryWithContentsOfFile(path);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(sameValue(original, back, ""));
  // Writing what was read gives the same bytes: nothing drifts across saves.
  EXPECT_EQ(PropertyList::toXml(back), testing_support::readBytes(path));
  // The test releases nothing itself and leaves that to the pool, so no object made above may be
  // used after the drain.
  AutoreleasePool::current().drain();
}

TEST(PropertyList, ReadsHandWrittenValues) {
  const std::string xml =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>big</key><integer>4294967296</integer>"
      "<key>word</key><integer>twelve</integer>"
      "<key>n</key><integer> 42 </integer>"
      "<key>r</key><real>2.5e3</real>"
      "<key>blob</key><data>AAEC\nAw==</data>"
      "<!-- a comment --><key>s</key><string>&lt;&amp;&#x732B;</string>"
      "</dict></plist>";
  LogCapture logs;
  RefDictionary* d = PropertyList::dictionaryWithData(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
  ASSERT_NE(d, nullptr);
  // 4294967296 is 2 to the power 32, beyond the 2147483647 that a RefInteger is shown to carry.
  // The entry is dropped and the rest of the dictionary stays.
  EXPECT_EQ(d->objectForKey("big"), nullptr);   // out of range: skipped
  EXPECT_EQ(d->objectForKey("word"), nullptr);  // not a number: skipped
  // One line for each of the two skipped integers. The padded number, the data element and the XML
  // comment must therefore log nothing.
  EXPECT_EQ(logs.lines().size(), 2u);
  auto* n = dynamic_cast<RefInteger*>(d->objectForKey("n"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getValue(), 42);
  auto* r = dynamic_cast<RefDouble*>(d->objectForKey("r"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getValue(), 2500.0);
  ASSERT_NE(d->valueForKey("blob"), nullptr);
  // The content of a data element arrives as its text, line break included; the base64 is not
  // decoded.
  EXPECT_EQ(d->valueForKey("blob")->getString(), "AAEC\nAw==");
  ASSERT_NE(d->valueForKey("s"), nullptr);
  // The character reference U+732B becomes the three UTF-8 bytes E7 8C AB, and the two entities
  // become plain characters.
  EXPECT_EQ(d->valueForKey("s")->getString(), "<&\xE7\x8C\xAB");
  AutoreleasePool::current().drain();
}

TEST(PropertyList, DamagedListsGiveNullAndALogLine) {
  const std::string good = PropertyList::toXml(everyKind());
  struct Case {
    const char* name;
    // A std::string carries its own length, which the binary case needs: it contains a zero byte
    // that would end a C string early.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not xml", "this is not a property list {"},
      {"binary", std::string("bplist00\xd1\x01\x02\x00\xff", 13)},
      {"root is an array", "<plist><array><string>a</string></array></plist>"},
      {"root is a string", "<plist><string>a</string></plist>"},
      {"empty plist", "<plist></plist>"},
      {"value without key", "<plist><dict><string>orphan</string></dict></plist>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>"},
      {"two keys", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
      {"unknown element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
      {"markup in string", "<plist><dict><key>a</key><string>x<b/>y</string></dict></plist>"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"last tag cut", good.substr(0, good.size() - 4)},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the log line of one case from satisfying the check of
    // the next.
    LogCapture logs;
    RefDictionary* d =
        PropertyList::dictionaryWithData(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(d, nullptr) << c.name;
    EXPECT_FALSE(logs.lines().empty()) << c.name;
  }
  LogCapture logs;
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile("/nonexistent/folder/x.plist"), nullptr);
  EXPECT_EQ(logs.lines().size(), 1u);
  AutoreleasePool::current().drain();
}

TEST(PropertyList, DeepNestingIsRefusedNotOverflowed) {
  std::string xml = "<plist>";
  // These arrays are never closed, so the list is malformed anyway. What counts here is that the
  // reader returns null instead of exhausting the stack.
  for (int i = 0; i < 100000; ++i) xml += "<array>";
  LogCapture logs;
  EXPECT_EQ(PropertyList::dictionaryWithData(reinterpret_cast<const unsigned char*>(xml.data()), xml.size()), nullptr);
  std::string closed = "<plist><dict><key>a</key>";
  // This list is well formed, with 5000 arrays opened and closed under one key, so its depth is
  // what has to get it refused.
  for (int i = 0; i < 5000; ++i) closed += "<array>";
  for (int i = 0; i < 5000; ++i) closed += "</array>";
  closed += "</dict></plist>";
  EXPECT_EQ(PropertyList::dictionaryWithData(reinterpret_cast<const unsigned char*>(closed.data()), closed.size()),
            nullptr);
  AutoreleasePool::current().drain();
}

TEST(PropertyList, UnwritableValueFailsAndKeepsTheOldFile) {
  TempFolder dir;
  std::string path = dir.file("keep.plist");
  RefDictionary* good = RefDictionary::create();
  good->setObject(RefString::create("old"), "v");
  ASSERT_TRUE(PropertyList::writeToFile(good, path));
  std::string before = testing_support::readBytes(path);

  // A RefObject of a class that has no property list form, for the writer to refuse.
  struct Other : RefObject {};
  RefDictionary* withControl = RefDictionary::create();
  // XML 1.0 cannot express the control character 1, not even as a character reference, so escaping
  // is no way out and the write has to fail.
  withControl->setObject(RefString::create(std::string("a\x01z")), "v");
  RefDictionary* withForeign = RefDictionary::create();
  withForeign->setObject(new Other(), "v");
  // The dictionary holds its own reference to the object, so this gives up the one that came from
  // new and leaves the dictionary as owner.
  withForeign->objectForKey("v")->release();
  for (RefDictionary* bad : {withControl, withForeign}) {
    LogCapture logs;
    EXPECT_FALSE(PropertyList::writeToFile(bad, path));
    EXPECT_FALSE(logs.lines().empty());
    // Both failing writes aim at the path of the good file, whose bytes must be unchanged after
    // each attempt.
    EXPECT_EQ(testing_support::readBytes(path), before);
  }
  EXPECT_FALSE(PropertyList::writeToFile(nullptr, path));
  AutoreleasePool::current().drain();
}

TEST(PropertyList, ReadsAnArrayRoot) {
  TempFolder dir;
  std::string path = dir.file("list.plist");
  testing_support::writeBytes(path, "<plist><array><integer>3</integer><false/><dict/></array></plist>");
  RefArray* a = PropertyList::arrayWithContentsOfFile(path);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count(), 3u);
  EXPECT_EQ(dynamic_cast<RefInteger*>(a->objectAtIndex(0))->getValue(), 3);
  EXPECT_FALSE(dynamic_cast<RefBool*>(a->objectAtIndex(1))->getValue());
  EXPECT_NE(dynamic_cast<RefDictionary*>(a->objectAtIndex(2)), nullptr);
  LogCapture logs;
  // The same readable file is refused when a dictionary is asked for: the kind of the root has to
  // match the call.
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(path), nullptr);
  AutoreleasePool::current().drain();
}
