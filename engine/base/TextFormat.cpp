// printf-style formatting into a string: short texts in one pass, longer ones sized first.
#include "TextFormat.h"

#include <cstdio>

namespace engine {

// Formats printf-style arguments into a string. The variadic form only wraps the list form, which
// tries a stack buffer and formats again at the measured size when the text did not fit.
std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatTextV(format, args);
  va_end(args);
  return text;
}

std::string formatTextV(const char* format, va_list args, bool* ok) {
  if (ok) *ok = false;
  if (!format) return std::string();
  char small[256];
  va_list copy;
  // vsnprintf uses up its list, so each pass takes a copy.
  va_copy(copy, args);
  const int n = vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (ok) *ok = true;
  // n leaves out the terminator: 255 fits, 256 needs the second pass.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string text(static_cast<size_t>(n) + 1, '\0');
  va_copy(copy, args);
  vsnprintf(&text[0], text.size(), format, copy);
  va_end(copy);
  text.resize(static_cast<size_t>(n));
  return text;
}

}  // namespace engine
