// Text object construction and conversions.
#include "RefString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TextFormat.h"

namespace engine {

RefString* RefString::create(const std::string& text) {
  return autoreleased(new RefString(text));
}

RefString* RefString::createWithFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatTextV(format, args);
  va_end(args);
  return create(text);
}

RefString* RefString::createWithData(const unsigned char* data, size_t length) {
  if (!data) return create(std::string());
  return create(std::string(reinterpret_cast<const char*>(data), length));
}

int RefString::intValue() const {
  return atoi(text_.c_str());
}
unsigned int RefString::uintValue() const {
  return static_cast<unsigned int>(strtoul(text_.c_str(), nullptr, 10));
}
float RefString::floatValue() const {
  return static_cast<float>(atof(text_.c_str()));
}
double RefString::doubleValue() const {
  return atof(text_.c_str());
}

// The two words match exactly; other text counts by its leading number, so "0.5" is true and "yes"
// is false.
bool RefString::boolValue() const {
  if (text_.empty()) return false;
  if (text_ == "true") return true;
  if (text_ == "false") return false;
  return atof(text_.c_str()) != 0.0;
}

// A null or a different kind of object fails the cast and compares unequal.
bool RefString::isEqual(const RefObject* other) const {
  auto* s = dynamic_cast<const RefString*>(other);
  return s && s->text_ == text_;
}

}  // namespace engine
