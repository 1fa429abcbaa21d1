// The parser's rules: accepted texts, and the error trace (codes and messages, innermost first) of bad ones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ErrorTrace.h"
#include "ZVError.h"
#include "ZVJSON.h"
#include "ZVJsonParser.h"
#include "ZVNull.h"
#include "ZVNumber.h"
#include "base/AutoreleasePool.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

using namespace zorviks;
using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace {

// Runs the JSON parser over tables of texts and compares either the tree it returns or the errors
// it leaves behind. A failed parse returns null and keeps its errors in the parser, which traceOf
// flattens innermost first; a successful one returns an array or dictionary and leaves the trace
// null. The later tests cover the depth limit, the lifetime of values, the ZVJSON facade and the
// error object itself. Trees and errors belong to the autorelease pool, so what is needed after a
// drain must be retained first.
std::string nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

class Parser : public ::testing::Test {
 protected:
  void SetUp() override { parser = new ZVJsonParser(); }
  void TearDown() override {
    // The parser comes from new and is not in the pool, so it needs its own release.
    parser->release();
    engine::AutoreleasePool::current().drain();
  }
  // Passes the text as a C string, so a zero byte inside it ends the input for the parser.
  RefObject* parse(const std::string& text) { return parser->objectWithString(text.c_str()); }
  ZVJsonParser* parser = nullptr;
};

// The entry an array adds around the error of one of its elements, once for each level the error
// passes through.
const char* const kArrayValue = "Expected value while parsing array";

}  // namespace

TEST_F(Parser, TraceOfEveryFailure) {
  struct Case {
    std::string text;
    Trace trace;
  };
  // Reading a trace: {"k":[x]} fails at the x, then the array adds its entry, then the object adds
  // one naming the key k. A lone 5 is a valid value but no array or object, hence code 4; with
  // text after it, code 10 is reported instead. Where the text stops matters too: "[1," ends in
  // the array itself, while "[ " gets as far as trying a value, whose error the array wraps.
  // Inside a string the closing zero counts as control character 0x0, but directly after a
  // complete escape it gives code 11.
  const Case cases[] = {
      {"", {{11, "Unexpected end of string"}}},
      {"  \n", {{11, "Unexpected end of string"}}},
      {"5", {{4, "Valid fragment, but not JSON"}}},
      {"\"s\"", {{4, "Valid fragment, but not JSON"}}},
      {"true", {{4, "Valid fragment, but not JSON"}}},
      {"null", {{4, "Valid fragment, but not JSON"}}},
      {"[] x", {{10, "Garbage after JSON"}}},
      {"5 x", {{10, "Garbage after JSON"}}},
      {"[1,]", {{9, "Trailing comma disallowed in array"}}},
      {"{\"a\":1 , }", {{9, "Trailing comma disallowed in object"}}},
      {"[01]", {{2, "Leading 0 disallowed in number"}, {3, kArrayValue}}},
      {"[-]", {{2, "No digits after initial minus"}, {3, kArrayValue}}},
      {"[1.]", {{2, "No digits after decimal point"}, {3, kArrayValue}}},
      {"[1e]", {{2, "No digits after exponent"}, {3, kArrayValue}}},
      {"[1E+]", {{2, "No digits after exponent"}, {3, kArrayValue}}},
      {"[+1]", {{2, "Leading + disallowed in number"}, {3, kArrayValue}}},
      {"[-2e400]", {{2, "Failed creating decimal instance"}, {3, kArrayValue}}},
      {"[x]", {{3, "Unrecognised leading character"}, {3, kArrayValue}}},
      {"[tru]", {{3, "Expected 'true'"}, {3, kArrayValue}}},
      {"[fals", {{3, "Expected 'false'"}, {3, kArrayValue}}},
      {"[nul]", {{3, "Expected 'null'"}, {3, kArrayValue}}},
      {"[\"a\tb\"]", {{5, "Unescaped control character '0x9'"}, {3, kArrayValue}}},
      {"[\"\\q\"]", {{8, "Illegal escape sequence '0x71'"}, {3, kArrayValue}}},
      {"[\"ab", {{5, "Unescaped control character '0x0'"}, {3, kArrayValue}}},
      {"[\"ab\\", {{8, "Illegal escape sequence '0x0'"}, {3, kArrayValue}}},
      {"[\"ab\\n", {{11, "Unexpected EOF while parsing string"}, {3, kArrayValue}}},
      {"[\"\\uDFFF\"]",
       {{6, "Invalid high character in surrogate pair"}, {6, "Broken unicode character"}, {3, kArrayValue}}},
      {"[\"\\uD800x\"]",
       {{6, "Missing low character in surrogate pair"}, {6, "Broken unicode character"}, {3, kArrayValue}}},
      {"[\"\\uD800\\u00",
       {{6, "Missing hex digit in quad"},
        {6, "Missing low character in surrogate pair"},
        {6, "Broken unicode character"},
        {3, kArrayValue}}},
      {"[\"\\uD800\\u0041\"]", {{6, "Invalid low surrogate char"}, {6, "Broken unicode character"}, {3, kArrayValue}}},
      {"[\"\\u12G4\"]",
       {{6, "Missing hex digit in quad"}, {6, "Missing hex quad"}, {6, "Broken unicode character"}, {3, kArrayValue}}},
      {"[", {{11, "End of input while parsing array"}}},
      {"[1", {{11, "End of input while parsing array"}}},
      {"[1,", {{11, "End of input while parsing array"}}},
      {"[ ", {{11, "Unexpected end of string"}, {3, kArrayValue}}},
      {"{", {{11, "End of input while parsing object"}}},
      {"{\"a\":1", {{11, "End of input while parsing object"}}},
      {"{1:2}", {{3, "Object key string expected"}}},
      {"{\"a\\q\":1}", {{8, "Illegal escape sequence '0x71'"}, {3, "Object key string expected"}}},
      {"{\"a\" 1}", {{3, "Expected ':' separating key and value"}}},
      {"{\"a\":}", {{3, "Unrecognised leading character"}, {3, "Object value expected for key: a"}}},
      {"{\"k\":[x]}",
       {{3, "Unrecognised leading character"}, {3, kArrayValue}, {3, "Object value expected for key: k"}}},
  };
  // One parser handles all the cases, so an exact match also proves that no entries are left over
  // from the text before.
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.text), nullptr) << c.text;
    EXPECT_EQ(traceOf(parser), c.trace) << c.text;
  }
}

TEST_F(Parser, AcceptedTextsAndTheirShapes) {
  struct Case {
    std::string text;
    bool dictionary;
    size_t count;
  };
  // The count is that of the outermost container only, so { "a" : [ ] } gives 1.
  const Case cases[] = {
      {"{}", true, 0},
      {"[]", false, 0},
      {" \t[1]\r\n", false, 1},
      {"\v\f{ \"a\" : [ ] }", true, 1},
      {"[1 2]", false, 2},  // a missing comma is accepted
      {"{\"a\":1 \"b\":2}", true, 2},
      {"[true,false,null,\"\",-0,0.5,1e3]", false, 7},
      {std::string("[1]\0garbage", 11), false, 1},  // the first zero byte ends the text
      {"[\"caf\xC3\xA9\", \"\xFF\"]", false, 2},    // bytes above 0x7F are data
  };
  for (const Case& c : cases) {
    RefObject* result = parse(c.text);
    ASSERT_NE(result, nullptr) << c.text;
    // Success leaves a null trace, not an empty array, so callers can test the pointer alone.
    EXPECT_EQ(parser->errorTrace(), nullptr) << c.text;
    if (c.dictionary) {
      auto* d = dynamic_cast<RefDictionary*>(result);
      ASSERT_NE(d, nullptr) << c.text;
      EXPECT_EQ(d->count(), c.count) << c.text;
    } else {
      auto* a = dynamic_cast<RefArray*>(result);
      ASSERT_NE(a, nullptr) << c.text;
      EXPECT_EQ(a->count(), c.count) << c.text;
    }
  }
}

TEST_F(Parser, ValueKinds) {
  // true and false become ZVNumber objects marked kBool, and null becomes a ZVNull object, so a
  // JSON null can be told from a missing element.
  auto* a = dynamic_cast<RefArray*>(parse("[true, false, null, \"s\", 12, {\"a\":1,\"a\":2}]"));
  ASSERT_NE(a, nullptr);
  auto* t = dynamic_cast<ZVNumber*>(a->objectAtIndex(0));
  auto* f = dynamic_cast<ZVNumber*>(a->objectAtIndex(1));
  ASSERT_TRUE(t && f);
  EXPECT_EQ(t->valueType(), ZVNumber::kBool);
  EXPECT_TRUE(t->boolValue());
  EXPECT_FALSE(f->boolValue());
  EXPECT_NE(dynamic_cast<ZVNull*>(a->objectAtIndex(2)), nullptr);
  EXPECT_EQ(dynamic_cast<RefString*>(a->objectAtIndex(3))->getString(), "s");
  EXPECT_EQ(dynamic_cast<ZVNumber*>(a->objectAtIndex(4))->intValue(), 12);
  auto* d = dynamic_cast<RefDictionary*>(a->objectAtIndex(5));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->count(), 1u);  // a repeated key keeps the last value
  EXPECT_EQ(dynamic_cast<ZVNumber*>(d->objectForKey("a"))->intValue(), 2);
}

TEST_F(Parser, StringEscapes) {
  // The results are UTF-8. U+07FF is the last code point of two bytes and U+FFFF the last of
  // three. A surrogate pair is joined as 0x10000 plus ten bits from each half: D83D DE00 gives
  // 0x10000 + 0xF400 + 0x200 = U+1F600, four bytes. An escaped zero is kept as data, unlike a raw
  // zero byte, so its expected string needs an explicit length.
  const std::pair<const char*, std::string> cases[] = {
      {"[\"a\\tb\"]", "a\tb"},
      {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "\"\\/\b\f\n\r\t"},
      {"[\"\\u00e9\"]", "\xC3\xA9"},
      {"[\"\\u00E9\"]", "\xC3\xA9"},
      {"[\"\\u0041\\u07FF\\uFFFF\"]", "A\xDF\xBF\xEF\xBF\xBF"},
      {"[\"\\uD83D\\uDE00\"]", "\xF0\x9F\x98\x80"},
      {"[\"\\uD800\\uDFFF\"]", "\xF0\x90\x8F\xBF"},
      {"[\"\\u0000x\"]", std::string("\0x", 2)},
  };
  for (const auto& c : cases) {
    auto* a = dynamic_cast<RefArray*>(parse(c.first));
    ASSERT_NE(a, nullptr) << c.first;
    EXPECT_EQ(dynamic_cast<RefString*>(a->objectAtIndex(0))->getString(), c.second) << c.first;
  }
}

// Keys keep the text's order (a repeated one its first place and its last value), in small and large
// objects, nested ones and those whose keys have escapes; values kept by the caller outlive the tree.
TEST_F(Parser, KeyOrderAndKeptValuesOutliveTheTree) {
  std::string text = "[{";
  std::vector<std::string> keys;
  for (int i = 0; i < 40; ++i) {
    // Every seventh key from 3 on (3, 10, 17, 24, 31, 38) is written with escapes in the text; the
    // list of expected keys gets its decoded form, a single backslash and the two UTF-8 bytes of
    // é.
    std::string key = i % 7 == 3 ? "e\\\\s\\u00e9" + std::to_string(i) : "key" + std::to_string(i);
    text += (i ? "," : "") + std::string("\"") + key + "\":{\"in\":\"v" + std::to_string(i) + "\",\"x\":[" +
            std::to_string(i) + "]}";
    keys.push_back(i % 7 == 3 ? "e\\s\xC3\xA9" + std::to_string(i) : key);
    // Repeats key5 right after the entry for 20 without adding it to the expected keys: 40 entries
    // must come out, key5 still in sixth place but with the value "again".
    if (i == 20) text += ",\"key5\":\"again\"";
  }
  text += "}, \"tail\"]";
  auto* root = dynamic_cast<RefArray*>(parse(text));
  ASSERT_NE(root, nullptr) << text;
  auto* d = dynamic_cast<RefDictionary*>(root->objectAtIndex(0));
  ASSERT_NE(d, nullptr);
  std::vector<std::string> order;
  for (const RefDictionary::Entry& e : d->entries()) order.push_back(e.key.text);
  EXPECT_EQ(order, keys);
  auto* again = dynamic_cast<RefString*>(d->objectForKey("key5"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getString(), "again");
  // 31 leaves the remainder 3 when divided by 7, so this lookup also shows that a key with escapes
  // is found by its decoded text.
  auto* inner = dynamic_cast<RefDictionary*>(d->objectForKey("e\\s\xC3\xA9" + std::to_string(31)));
  ASSERT_NE(inner, nullptr);
  RefObject* kept[] = {again, inner->objectForKey("in"), inner->objectForKey("x"), root->objectAtIndex(1)};
  // Must happen before the drain, which lets go of the tree; afterwards root, d and inner may no
  // longer be used.
  for (RefObject* o : kept) o->retain();
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(static_cast<RefString*>(kept[0])->getString(), "again");
  EXPECT_EQ(static_cast<RefString*>(kept[1])->getString(), "v31");
  // Only the array was retained, not the number in it: the array holds its elements, so 31 is
  // still there.
  EXPECT_EQ(dynamic_cast<ZVNumber*>(static_cast<RefArray*>(kept[2])->objectAtIndex(0))->intValue(), 31);
  EXPECT_EQ(static_cast<RefString*>(kept[3])->getString(), "tail");
  for (RefObject* o : kept) o->release();
}

TEST_F(Parser, NestingLimit) {
  EXPECT_NE(parse(nested(512)), nullptr);
  // Objects count as levels too: one object and 511 arrays make exactly the allowed 512.
  EXPECT_NE(parse("{\"a\":" + nested(511) + "}"), nullptr);

  EXPECT_EQ(parse(nested(513)), nullptr);
  Trace trace = traceOf(parser);
  // The bracket at level 513 is refused with one error, and each of the 512 arrays around it adds
  // its own entry: 1 + 512 = 513.
  ASSERT_EQ(trace.size(), 513u);
  EXPECT_EQ(trace.front(), std::make_pair(7, std::string("Nested too deep")));
  EXPECT_EQ(trace.back(), std::make_pair(3, std::string(kArrayValue)));

  parser->setMaxDepth(2);
  EXPECT_NE(parse("[[1]]"), nullptr);
  EXPECT_EQ(parse("[[[1]]]"), nullptr);
  // Switched off, the limit still stops short of exhausting the stack.
  parser->setMaxDepth(0);
  // 2000 levels are well past the default of 512, so 0 really lifts the configured limit; the
  // million brackets below are still refused with the same error instead of a crash.
  EXPECT_NE(parse(nested(2000)), nullptr);
  EXPECT_EQ(parse(std::string(1000000, '[')), nullptr);
  EXPECT_EQ(traceOf(parser).front(), std::make_pair(7, std::string("Nested too deep")));
}

TEST_F(Parser, NullTextAndFreshTracePerRun) {
  // Called directly, because the parse helper takes a std::string, which can't be built from a
  // null pointer. Null has its own code 12, while an empty text gives 11.
  EXPECT_EQ(parser->objectWithString(nullptr), nullptr);
  EXPECT_EQ(traceOf(parser), (Trace{{12, "Json string is NULL"}}));
  EXPECT_NE(parse("[]"), nullptr);
  EXPECT_EQ(parser->errorTrace(), nullptr);
}

TEST(JsonFacade, HandsOutTheOutermostErrorAndKeepsItsTrace) {
  auto* json = new ZVJSON();
  ZVError* error = nullptr;
  // The caller gets the last entry of the trace, the one about key k, not the x that started it;
  // the full trace of three stays with the facade.
  EXPECT_EQ(json->objectWithString("{\"k\":[x]}", &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), 3);
  EXPECT_STREQ(error->localizedDescription(), "Object value expected for key: k");
  EXPECT_EQ(error->localizedFailureReason(), nullptr);
  ASSERT_NE(json->errorTrace(), nullptr);
  EXPECT_EQ(json->errorTrace()->count(), 3u);

  // A later success leaves both the handed-out error and the facade's trace alone.
  ZVError* untouched = error;
  // The same variable is passed again while it still holds the old error. Success doesn't reset it
  // to null, so callers must judge by the returned object and not by the error pointer.
  EXPECT_NE(json->objectWithString("[1]", &error), nullptr);
  EXPECT_EQ(error, untouched);
  EXPECT_EQ(json->errorTrace()->count(), 3u);
  EXPECT_NE(json->objectWithString(" {} "), nullptr);
  EXPECT_EQ(json->maxDepth(), 512u);
  json->release();
  engine::AutoreleasePool::current().drain();
}

TEST(JsonError, DefaultsAndDetails) {
  ZVError* plain = ZVError::create();
  EXPECT_EQ(plain->code(), 0);
  EXPECT_STREQ(plain->domain(), ZVErrorDomainDefault);
  EXPECT_EQ(plain->userInfo(), nullptr);
  // Without a userInfo dictionary the texts are null, not empty, so they must be checked before
  // use as C strings.
  EXPECT_EQ(plain->localizedDescription(), nullptr);

  auto* info = RefDictionary::create();
  // setObject takes the value first and the key second. An entry of the wrong type, like the array
  // on the next line, reads as null, just as if it were absent.
  info->setObject(RefString::create("why"), ZVLocalizedFailureReasonErrorKey);
  info->setObject(RefArray::create(), ZVLocalizedDescriptionKey);  // not a string: no description
  ZVError* e = ZVError::create("Mine", 9, info);
  EXPECT_STREQ(e->domain(), "Mine");
  EXPECT_EQ(e->code(), 9);
  EXPECT_EQ(e->localizedDescription(), nullptr);
  EXPECT_STREQ(e->localizedFailureReason(), "why");
  EXPECT_STREQ(ZVJsonErrorDomain, "ZVJsonErrorDomain");
  EXPECT_STREQ(ZVLocalizedDescriptionKey, "ZVLocalizedDescriptionKey");
  EXPECT_STREQ(ZVLocalizedFailureReasonErrorKey, "ZVLocalizedFailureReasonErrorKey");
  // This test has no fixture to drain the pool, so it does so itself, after the last use of the
  // errors and their texts.
  engine::AutoreleasePool::current().drain();
}
