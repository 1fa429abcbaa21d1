// The one UTF-8 decoder and encoder: text labels, the number labels, Java strings, JSON and the font tool.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

constexpr uint32_t kUtf8Replacement = 0xFFFD;

enum class Utf8Rule {
  // A lead byte with its continuation bytes, taken as written (overlong forms and surrogates too):
  // what the text and picture labels draw.
  kWellFormed,
  // Also refuses overlong forms, surrogates and values past U+10FFFF, as Java and the web do.
  kScalarValues,
};

// Decodes the sequence that starts at i and moves i past it. A byte that does not begin a whole
// sequence under the rule decodes as U+FFFD and moves i by one, so decoding always advances.
// i must be below s.size().
uint32_t decodeUtf8(const std::string& s, size_t& i, Utf8Rule rule = Utf8Rule::kWellFormed);

// The length in bytes of s's first maxCharacters characters, as decodeUtf8 steps through them: a cut
// there never splits a sequence.
size_t utf8PrefixBytes(const std::string& s, size_t maxCharacters);

// Appends the UTF-8 form of cp (one to four bytes).
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace engine
