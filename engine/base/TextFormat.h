// printf-style formatting into a string of any length: the one text formatter.
#pragma once
#include <cstdarg>
#include <string>

namespace engine {

// The formatted text, whatever its length. On an encoding error the result is "" and *ok (when
// given) false, so a caller can fall back to something of its own.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list args, bool* ok = nullptr);

}  // namespace engine
