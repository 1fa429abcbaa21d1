// The writer's layouts, escapes, number formats and error traces, and round trips text -> tree -> text -> tree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ErrorTrace.h"
#include "ZVError.h"
#include "ZVJSON.h"
#include "ZVJsonParser.h"
#include "ZVJsonWriter.h"
#include "ZVNull.h"
#include "ZVNumber.h"
#include "base/AutoreleasePool.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "support/JsonTreeEqual.h"

using namespace zorviks;
using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace {

// Checks the JSON writer by comparing its text with exact strings, its failures with exact lists
// of code and message, and its output with what the parser reads back. The fixture gives each of
// its tests a fresh writer and parser, and its write helper sets the layout flag before every call
// and turns a null result into a marker text. A failed write leaves its trace on the shared
// writer, so a test reads the trace before it writes again. Trees are built with create calls and
// not released by the tests; the pool is drained at the end. The last test checks the tree
// comparison that the round trips rely on.
RefArray* arrayOf(std::initializer_list<RefObject*> items) {
  RefArray* a = RefArray::create();
  for (RefObject* o : items) a->addObject(o);
  return a;
}

// Starts from one empty array and wraps it levels - 1 times, so the count is the number of bracket
// pairs: 3 gives [[[]]]. Zero or a negative count still gives one empty array.
RefObject* nestedArrays(int levels) {
  RefObject* inner = RefArray::create();
  for (int i = 1; i < levels; ++i) inner = arrayOf({inner});
  return inner;
}

class Writer : public ::testing::Test {
 protected:
  void SetUp() override {
    writer = new ZVJsonWriter();
    parser = new ZVJsonParser();
  }
  // The writer and parser were made with new, so they are released by hand; the trees and texts a
  // test created are left to the pool, which is drained last.
  void TearDown() override {
    writer->release();
    parser->release();
    engine::AutoreleasePool::current().drain();
  }
  // The marker for a null result cannot be mistaken for output, because no JSON text starts with
  // an angle bracket. A JSON null inside a tree is written as null without brackets.
  std::string write(RefObject* o, bool human = false) {
    // Set on every call, since the writer is shared within a test and would otherwise keep the
    // layout of the call before.
    writer->setHumanReadable(human);
    RefString* s = writer->stringWithObject(o);
    return s ? s->getString() : "<null>";
  }
  ZVJsonWriter* writer = nullptr;
  ZVJsonParser* parser = nullptr;
};

}  // namespace

// The readable layout indents by two spaces a level, puts a space on both sides of the colon and
// keeps empty containers closed on one line. The mixed tree is filled in the order e, d, x, which
// shows that entries are written as inserted and not sorted.
TEST_F(Writer, CompactAndHumanReadableLayouts) {
  RefDictionary* kn = RefDictionary::create();
  kn->setObject(RefString::create("a"), "k");
  kn->setObject(ZVNumber::create(5), "n");
  RefDictionary* nestedA = RefDictionary::create();
  nestedA->setObject(arrayOf({ZVNumber::create(1)}), "a");
  RefDictionary* mixed = RefDictionary::create();
  mixed->setObject(RefArray::create(), "e");
  mixed->setObject(RefDictionary::create(), "d");
  mixed->setObject(arrayOf({ZVNull::create(), ZVNumber::create(true)}), "x");

  struct Case {
    RefObject* tree;
    const char* compact;
    const char* human;
  };
  const Case cases[] = {
      {RefDictionary::create(), "{}", "{}"},
      {RefArray::create(), "[]", "[]"},
      {kn, "{\"k\":\"a\",\"n\":5}", "{\n  \"k\" : \"a\",\n  \"n\" : 5\n}"},
      {nestedA, "{\"a\":[1]}", "{\n  \"a\" : [\n    1\n  ]\n}"},
      {mixed, "{\"e\":[],\"d\":{},\"x\":[null,true]}",
       "{\n  \"e\" : [],\n  \"d\" : {},\n  \"x\" : [\n    null,\n    true\n  ]\n}"},
  };
  // The same tree is written twice, so a write that altered its tree or ignored a change of the
  // flag would show in the second text.
  for (const Case& c : cases) {
    EXPECT_EQ(write(c.tree), c.compact);
    EXPECT_EQ(write(c.tree, true), c.human);
  }
  EXPECT_FALSE(ZVJsonWriter().humanReadable());
}

TEST_F(Writer, StringsAndNumbers) {
  struct Case {
    RefObject* value;
    const char* written;
  };
  const Case cases[] = {
      {RefString::create("\"\\\t\x01"), "\"\\\"\\\\\\t\\u0001\""},
      {RefString::create(std::string("\b\f\n\r\x1f\0", 6)), "\"\\b\\f\\n\\r\\u001f\\u0000\""},
      {RefString::create("a/b caf\xC3\xA9 \x7f"), "\"a/b caf\xC3\xA9 \x7f\""},
      {ZVNumber::create(static_cast<int64_t>(3000000000LL)), "3000000000"},
      {ZVNumber::create(true), "true"},
      {ZVNumber::create(false), "false"},
      {ZVNumber::create(-12), "-12"},
      {ZVNumber::create(0.1f), "0.100000"},
      {ZVNumber::create(1e-7), "0.000000"},
      {ZVNumber::create(2.5), "2.500000"},
      {ZVNumber::create("1e3"), "1000.000000"},
      // Typed float (its float rounds up) but written with the digits it was read with.
      {ZVNumber::create("60.52302"), "60.523020"},
      {ZVNumber::create(60.52302f), "60.523022"},
      {ZVNull::create(), "null"},
  };
  // The values are wrapped in an array because the writer refuses a bare string or number as the
  // root.
  for (const Case& c : cases) EXPECT_EQ(write(arrayOf({c.value})), "[" + std::string(c.written) + "]");
}

// A trace lists the cause first and the outermost complaint last. Here the RefInteger under inner
// is refused, then inner and outer are named on the way up, and code 4 closes the list.
TEST_F(Writer, TraceOfEveryFailure) {
  RefDictionary* inner = RefDictionary::create();
  // The writer takes numbers as ZVNumber; a RefInteger serves here as a value it has no text for.
  inner->setObject(engine::RefInteger::create(3), "inner");
  RefDictionary* outer = RefDictionary::create();
  outer->setObject(RefString::create("fine"), "first");
  outer->setObject(inner, "outer");
  RefDictionary* intKey = RefDictionary::create();
  intKey->setObject(RefString::create("v"), 7);

  const Trace unsupportedNested = {{1, "JSON serialisation not supported"},
                                   {1, "Unsupported value for key inner in object"},
                                   {1, "Unsupported value for key outer in object"},
                                   {4, "Not valid type for JSON"}};
  // A root that is neither array nor dictionary, null included, fails before any value is looked
  // at, so code 4 stands alone.
  const Trace notValid = {{4, "Not valid type for JSON"}};
  struct Case {
    RefObject* tree;
    Trace trace;
  };
  // An array adds no entry of its own on the way up, as it has no key to name, so a bad element
  // gives two entries where the nested dictionaries give four.
  const Case cases[] = {
      {outer, unsupportedNested},
      {arrayOf({ZVNumber::create(1), engine::RefInteger::create(1)}),
       {{1, "JSON serialisation not supported"}, {4, "Not valid type for JSON"}}},
      {intKey, {{1, "JSON object key must be string"}, {4, "Not valid type for JSON"}}},
      {RefString::create("alone"), notValid},
      {ZVNumber::create(1), notValid},
      {nullptr, notValid},
      {arrayOf({ZVNumber::create(HUGE_VAL)}), {{1, "Non-finite number not supported"}, {4, "Not valid type for JSON"}}},
      {arrayOf({ZVNumber::create(NAN)}), {{1, "Non-finite number not supported"}, {4, "Not valid type for JSON"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write(c.tree), "<null>");
    EXPECT_EQ(traceOf(writer), c.trace);
  }
  // A successful write must clear the trace, or the last failure in the table would still be
  // reported here.
  EXPECT_EQ(write(RefArray::create()), "[]");
  EXPECT_EQ(writer->errorTrace(), nullptr);
}

// The default limit counts containers: 512 nested arrays are written and the 513th is refused with
// code 7.
TEST_F(Writer, NestingLimit) {
  EXPECT_EQ(write(nestedArrays(512)), std::string(512, '[') + std::string(512, ']'));
  EXPECT_EQ(write(nestedArrays(513)), "<null>");
  EXPECT_EQ(traceOf(writer), (Trace{{7, "Nested too deep"}, {4, "Not valid type for JSON"}}));

  // An array that holds itself cannot run away even with the limit switched off.
  writer->setMaxDepth(0);
  RefArray* loop = RefArray::create();
  loop->addObject(loop);
  EXPECT_EQ(write(loop), "<null>");
  EXPECT_EQ(traceOf(writer).front(), std::make_pair(7, std::string("Nested too deep")));
  // Empties the array to break the cycle; with reference counting, an array that holds itself
  // would never be freed.
  loop->removeAllObjects();
}

// The error handed out is the last entry of the trace, which is why the code is 4 and not that of
// a deeper cause.
TEST_F(Writer, FacadeHandsOutTheLastError) {
  auto* json = new ZVJSON();
  ZVError* error = nullptr;
  EXPECT_EQ(json->stringWithObject(RefString::create("x"), &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), 4);
  json->setHumanReadable(true);
  EXPECT_TRUE(json->humanReadable());
  RefString* text = json->stringWithObject(arrayOf({ZVNumber::create(1)}));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "[\n  1\n]");
  json->release();
}

TEST_F(Writer, RoundTripsTextThroughTreeAndBack) {
  // The texts cover duplicate keys, a surrogate pair, an escaped zero character, bytes that are
  // not valid UTF-8, and an integer too large for 64 bits.
  const char* texts[] = {
      "{}",
      "[1, -2, 3000000000, 0.5, 0.7, 1e3, 1.5e3, -0.0, true, false, null]",
      ("{\"FeaturedGames\":[{\"AppID\":\"com.x\",\"Price\":\"3.5\",\"IconVersion\":\"2\"},{\"Name\":"
       "\"\\u00e9\\ud83d\\ude00\"}]}"),
      "{\"esc\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0001\\u0000\",\"b\":{\"c\":{\"d\":[[[]]]}},\"dup\":1,\"dup\":2}",
      "[\"\xFF\xFE raw bytes\", 123456789012345678901234567890, 1.0e300, 1e-7]",
      "[-3e33, 1e20, 16777217.5, 60.523019734709074]",  // doubles whose float rounds away from zero
  };
  // The written text is not compared with the input, since spacing and number formats may change,
  // as 1e3 does. What must hold is that the trees are equal and that the text of the second tree
  // comes out the same when read and written once more.
  for (const char* text : texts) {
    RefObject* first = parser->objectWithString(text);
    ASSERT_NE(first, nullptr) << text;
    for (bool human : {false, true}) {
      std::string written = write(first, human);
      RefObject* second = parser->objectWithString(written.c_str());
      ASSERT_NE(second, nullptr) << written;
      EXPECT_TRUE(zvtest::treeEqual(first, second)) << text << " -> " << written;
      // After one trip the text is settled.
      std::string again = write(second, human);
      RefObject* third = parser->objectWithString(again.c_str());
      ASSERT_NE(third, nullptr) << again;
      EXPECT_EQ(write(third, human), again);
    }
  }
}

// The round trips prove something only if the comparison can also say no. Spacing does not matter
// to it, but key order does, and so does the kind of value: true is not equal to 1, nor null to 0.
TEST(JsonTreeEqual, TellsTreesApart) {
  auto* parser = new ZVJsonParser();
  auto parse = [&](const char* t) { return parser->objectWithString(t); };
  EXPECT_TRUE(zvtest::treeEqual(parse("{\"a\":[1,\"x\",null]}"), parse("{ \"a\" : [ 1 , \"x\" , null ] }")));
  const std::pair<const char*, const char*> different[] = {
      {"[1]", "[2]"},         {"[1]", "[1,1]"},           {"[\"a\"]", "[\"b\"]"},
      {"[null]", "[0]"},      {"{\"a\":1}", "{\"b\":1}"}, {"{\"a\":1,\"b\":2}", "{\"b\":2,\"a\":1}"},
      {"[[]]", "[{}]"},       {"[0.5]", "[0.6]"},         {"[true]", "[1]"},
      {"[1e30]", "[1.1e30]"}, {"[0.7]", "[0.700001]"},
  };
  for (const auto& d : different) EXPECT_FALSE(zvtest::treeEqual(parse(d.first), parse(d.second))) << d.first;
  parser->release();
  engine::AutoreleasePool::current().drain();
}
