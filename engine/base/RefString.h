// An immutable-by-convention text object (bytes, usually UTF-8) with the usual conversions.
#pragma once
#include <string>

#include "RefObject.h"

namespace engine {

class RefString : public RefObject {
 public:
  explicit RefString(std::string text = std::string()) : text_(std::move(text)) {}
  // Bytes up to length, zero bytes included, copied once.
  RefString(const char* data, size_t length) : text_(data, length) {}

  static RefString* create(const std::string& text);
  static RefString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // Bytes up to length, zero bytes included.
  static RefString* createWithData(const unsigned char* data, size_t length);

  const std::string& getString() const { return text_; }
  const char* getCString() const { return text_.c_str(); }
  size_t length() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void setString(const std::string& text) { text_ = text; }

  // Decimal conversions of the C library (atoi/atof semantics: leading number, else 0).
  int intValue() const;
  unsigned int uintValue() const;
  float floatValue() const;
  double doubleValue() const;
  // "true"/"1"/non-zero number → true; empty, "0", "false" → false.
  bool boolValue() const;

  bool isEqual(const RefObject* other) const;
  int compare(const char* text) const { return text_.compare(text ? text : ""); }

 private:
  std::string text_;
};

}  // namespace engine
