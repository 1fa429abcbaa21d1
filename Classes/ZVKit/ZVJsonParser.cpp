// The JSON parser: recursive descent over a zero-terminated text, errors recorded innermost first.
#include "ZVJsonParser.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ZVNull.h"
#include "ZVNumber.h"
#include "base/ObjectArena.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "base/TextFormat.h"
#include "base/Utf8.h"

using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace zorviks {

char ZVJsonParser::m_ctrl[34];

namespace {

// Byte classes for the hot loops: the same sets as m_ctrl (plus the zero byte) and the whitespace.
struct ByteClasses {
  bool endsRun[256] = {};
  bool space[256] = {};
  constexpr ByteClasses() {
    for (int c = 0; c < 32; ++c) endsRun[c] = true;
    endsRun[static_cast<unsigned char>('"')] = true;
    endsRun[static_cast<unsigned char>('\\')] = true;
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) space[c] = true;
  }
};

constexpr ByteClasses kByteClasses;

inline bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void ZVJsonParser::initialize() {
  m_ctrl[0] = '"';
  m_ctrl[1] = '\\';
  for (int i = 1; i < 32; ++i) m_ctrl[i + 1] = static_cast<char>(i);
  m_ctrl[33] = 0;
}

ZVJsonParser::ZVJsonParser() {
  initialize();
}

ZVJsonParser* ZVJsonParser::create() {
  return engine::autoreleased(new ZVJsonParser());
}

void ZVJsonParser::addErrorf(int code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string message = engine::formatTextV(format, args);
  va_end(args);
  addError(code, message.c_str());
}

// Inline for the common case of no blank at all between tokens.
inline void ZVJsonParser::skipWhitespace() {
  while (kByteClasses.space[*c_]) ++c_;
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each of the eight bytes that is below 0x20 (the zero byte included), a quote or a
// backslash; bytes from 0x80 up (UTF-8 sequences) never count. A borrow can only mark bytes above a
// marked one, so the lowest mark is exact.
inline uint64_t runEnds(uint64_t x) {
  uint64_t control = (x - 0x20 * kOnes) & ~x;
  uint64_t quote = x ^ (0x22 * kOnes);
  uint64_t backslash = x ^ (0x5C * kOnes);
  quote = (quote - kOnes) & ~quote;
  backslash = (backslash - kOnes) & ~backslash;
  return (control | quote | backslash) & kHighBits;
}

}  // namespace

// Advances over the bytes of a string that stand for themselves, eight at a time while a whole block
// lies before the end (portable: no vector instructions), then byte by byte.
void ZVJsonParser::skipPlainRun() {
  while (end_ - c_ >= 8) {
    uint64_t block;
    memcpy(&block, c_, sizeof block);
    if (uint64_t ends = runEnds(block)) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      // The first byte in memory is the lowest: its mark says where the run ends.
      c_ += __builtin_ctzll(ends) / 8;
      return;
#else
      break;
#endif
    }
    c_ += 8;
  }
  while (!kByteClasses.endsRun[*c_]) ++c_;
}

template <typename T, typename... Args>
T* ZVJsonParser::make(Args&&... args) {
  return engine::autoreleased(arena_->make<T>(std::forward<Args>(args)...));
}

RefObject* ZVJsonParser::objectWithString(const char* text) {
  clearErrorTrace();
  if (!text) {
    addError(12, "Json string is NULL");
    return nullptr;
  }
  depth_ = 0;
  c_ = reinterpret_cast<const unsigned char*>(text);
  end_ = c_ + strlen(text);
  // Blocks in proportion to the text: a short record does not hold a large block.
  engine::ObjectArena arena(2 * static_cast<size_t>(end_ - c_));
  arena_ = &arena;
  RefObject* value = nullptr;
  bool scanned = scanObject(&value);
  arena_ = nullptr;
  // What a failed run left on the scratch is only borrowed from the autorelease pool.
  members_.clear();
  elements_.clear();
  escapedKeys_.clear();
  if (!scanned) return nullptr;
  skipWhitespace();
  if (*c_ != 0) {
    addError(10, "Garbage after JSON");
    return nullptr;
  }
  if (!dynamic_cast<RefDictionary*>(value) && !dynamic_cast<RefArray*>(value)) {
    addError(4, "Valid fragment, but not JSON");
    return nullptr;
  }
  return value;
}

// The cursor never moves past the terminating zero: every rule looks at a byte before consuming it.
bool ZVJsonParser::scanObject(RefObject** out) {
  skipWhitespace();
  unsigned char c = *c_;
  switch (c) {
    case '{':
      ++c_;
      return scanRestOfDictionary(out);
    case '[':
      ++c_;
      return scanRestOfArray(out);
    case '"': {
      ++c_;
      RefString* s = nullptr;
      if (!scanRestOfString(&s)) return false;
      *out = s;
      return true;
    }
    case 't':
      ++c_;
      if (!scanRestOfLiteral("rue", "Expected 'true'")) return false;
      *out = make<ZVNumber>(true);
      return true;
    case 'f':
      ++c_;
      if (!scanRestOfLiteral("alse", "Expected 'false'")) return false;
      *out = make<ZVNumber>(false);
      return true;
    case 'n':
      ++c_;
      if (!scanRestOfLiteral("ull", "Expected 'null'")) return false;
      *out = make<ZVNull>();
      return true;
    case '+':
      addError(2, "Leading + disallowed in number");
      return false;
    case 0:
      addError(11, "Unexpected end of string");
      return false;
    default:
      if (c == '-' || isDigit(c)) return scanNumber(out);
      addError(3, "Unrecognised leading character");
      return false;
  }
}

bool ZVJsonParser::scanRestOfLiteral(const char* rest, const char* message) {
  for (; *rest; ++rest, ++c_) {
    if (*c_ != static_cast<unsigned char>(*rest)) {
      addError(3, message);
      return false;
    }
  }
  return true;
}

bool ZVJsonParser::skipSeparator(unsigned char closing, const char* trailingCommaError) {
  skipWhitespace();
  if (*c_ != ',') return true;
  ++c_;
  skipWhitespace();
  if (*c_ != closing) return true;
  addError(9, trailingCommaError);
  return false;
}

bool ZVJsonParser::scanRestOfDictionary(RefObject** out) {
  if (!enterLevel()) return false;
  const size_t base = members_.size();
  while (*c_ != 0) {
    skipWhitespace();
    if (*c_ == '}') {
      ++c_;
      leaveLevel();
      RefDictionary* dictionary = make<RefDictionary>();
      dictionary->reserve(members_.size() - base);
      // In text order, so that a repeated key keeps its first place and its last value.
      for (size_t i = base; i < members_.size(); ++i) dictionary->setObject(members_[i].value, members_[i].key);
      members_.resize(base);
      *out = dictionary;
      return true;
    }
    if (*c_ != '"') {
      addError(3, "Object key string expected");
      return false;
    }
    ++c_;
    std::string_view key;
    std::string buffer;
    if (!scanRestOfString(&key, &buffer)) {
      addError(3, "Object key string expected");
      return false;
    }
    if (key.data() == buffer.data()) key = escapedKeys_.emplace_back(std::move(buffer));
    skipWhitespace();
    if (*c_ != ':') {
      addError(3, "Expected ':' separating key and value");
      return false;
    }
    ++c_;
    RefObject* value = nullptr;
    if (!scanObject(&value)) {
      addErrorf(3, "Object value expected for key: %.*s", static_cast<int>(key.size()), key.data());
      return false;
    }
    members_.push_back(Member{key, value});
    if (!skipSeparator('}', "Trailing comma disallowed in object")) return false;
  }
  addError(11, "End of input while parsing object");
  return false;
}

bool ZVJsonParser::scanRestOfArray(RefObject** out) {
  if (!enterLevel()) return false;
  const size_t base = elements_.size();
  while (*c_ != 0) {
    skipWhitespace();
    if (*c_ == ']') {
      ++c_;
      leaveLevel();
      // Room for at least 8, as an array that is added to later would get.
      RefArray* array = make<RefArray>();
      array->reserve(std::max<size_t>(8, elements_.size() - base));
      for (size_t i = base; i < elements_.size(); ++i) array->addObject(elements_[i]);
      elements_.resize(base);
      *out = array;
      return true;
    }
    RefObject* value = nullptr;
    if (!scanObject(&value)) {
      addError(3, "Expected value while parsing array");
      return false;
    }
    elements_.push_back(value);
    if (!skipSeparator(']', "Trailing comma disallowed in array")) return false;
  }
  addError(11, "End of input while parsing array");
  return false;
}

bool ZVJsonParser::scanRestOfString(RefString** out) {
  std::string_view text;
  std::string buffer;
  if (!scanRestOfString(&text, &buffer)) return false;
  // Made straight from the text, or the decoded buffer moved in: strings are most of a typical document.
  *out = text.data() == buffer.data() ? make<RefString>(std::move(buffer)) : make<RefString>(text.data(), text.size());
  return true;
}

// Most strings hold no escape: they are a view into the text, and only the others are decoded into
// the buffer (then the view is of the buffer).
bool ZVJsonParser::scanRestOfString(std::string_view* text, std::string* buffer) {
  const unsigned char* start = c_;
  skipPlainRun();
  if (*c_ == '"') {
    *text = std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(c_ - start));
    ++c_;
    return true;
  }
  buffer->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(c_ - start));
  if (!scanRestOfString(buffer)) return false;
  *text = *buffer;
  return true;
}

bool ZVJsonParser::scanRestOfString(std::string* buffer) {
  for (;;) {
    const unsigned char* start = c_;
    skipPlainRun();
    buffer->append(reinterpret_cast<const char*>(start), static_cast<size_t>(c_ - start));
    unsigned char c = *c_;
    if (c == '"') {
      ++c_;
      return true;
    }
    if (c != '\\') {
      addErrorf(5, "Unescaped control character '0x%x'", c);
      return false;
    }
    ++c_;
    unsigned char e = *c_;
    switch (e) {
      case '"':
      case '/':
      case '\\':
        buffer->push_back(static_cast<char>(e));
        ++c_;
        break;
      case 'b':
        buffer->push_back('\b');
        ++c_;
        break;
      case 'f':
        buffer->push_back('\f');
        ++c_;
        break;
      case 'n':
        buffer->push_back('\n');
        ++c_;
        break;
      case 'r':
        buffer->push_back('\r');
        ++c_;
        break;
      case 't':
        buffer->push_back('\t');
        ++c_;
        break;
      case 'u':
        ++c_;
        if (!scanUnicodeChar(buffer)) {
          addError(6, "Broken unicode character");
          return false;
        }
        break;
      default:
        addErrorf(8, "Illegal escape sequence '0x%x'", e);
        return false;
    }
    if (*c_ == 0) {
      addError(11, "Unexpected EOF while parsing string");
      return false;
    }
  }
}

bool ZVJsonParser::scanHexQuad(unsigned int* value) {
  unsigned int v = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = *c_;
    unsigned int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      addError(6, "Missing hex digit in quad");
      return false;
    }
    ++c_;
    v = (v << 4) | digit;
  }
  *value = v;
  return true;
}

bool ZVJsonParser::scanUnicodeChar(std::string* buffer) {
  unsigned int v = 0;
  if (!scanHexQuad(&v)) {
    addError(6, "Missing hex quad");
    return false;
  }
  if (v >= 0xDC00 && v <= 0xDFFF) {
    addError(6, "Invalid high character in surrogate pair");
    return false;
  }
  if (v >= 0xD800 && v <= 0xDBFF) {
    unsigned int w = 0;
    if (c_[0] != '\\' || c_[1] != 'u') {
      addError(6, "Missing low character in surrogate pair");
      return false;
    }
    c_ += 2;
    if (!scanHexQuad(&w)) {
      addError(6, "Missing low character in surrogate pair");
      return false;
    }
    if (w < 0xDC00 || w > 0xDFFF) {
      addError(6, "Invalid low surrogate char");
      return false;
    }
    v = 0x10000 + (v - 0xD800) * 0x400 + (w - 0xDC00);
  }
  engine::appendUtf8(*buffer, v);
  return true;
}

bool ZVJsonParser::scanNumber(RefObject** out) {
  const unsigned char* start = c_;
  if (*c_ == '-') ++c_;
  if (*c_ == '0') {
    ++c_;
    if (isDigit(*c_)) {
      addError(2, "Leading 0 disallowed in number");
      return false;
    }
  } else {
    if (!isDigit(*c_)) {
      addError(2, "No digits after initial minus");
      return false;
    }
    while (isDigit(*c_)) ++c_;
  }
  if (*c_ == '.') {
    ++c_;
    if (!isDigit(*c_)) {
      addError(2, "No digits after decimal point");
      return false;
    }
    while (isDigit(*c_)) ++c_;
  }
  if (*c_ == 'e' || *c_ == 'E') {
    ++c_;
    if (*c_ == '+' || *c_ == '-') ++c_;
    if (!isDigit(*c_)) {
      addError(2, "No digits after exponent");
      return false;
    }
    while (isDigit(*c_)) ++c_;
  }
  std::string text(reinterpret_cast<const char*>(start), static_cast<size_t>(c_ - start));
  ZVNumber* number = make<ZVNumber>(text.c_str());
  // A number beyond the double range would read as infinity, which no JSON text can carry back.
  if (!number || !std::isfinite(number->doubleValue())) {
    addError(2, "Failed creating decimal instance");
    return false;
  }
  *out = number;
  return true;
}

}  // namespace zorviks
