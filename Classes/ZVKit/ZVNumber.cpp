// The five views of a number and the rule that picks the value type of a decimal text.
#include "ZVNumber.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/RefString.h"

namespace zorviks {

namespace {

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
int toInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

int64_t toInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// atoi as a 32-bit strtol gives it: out-of-range texts saturate, so "2147483648" reads as INT_MAX
// and stays distinguishable from its 64-bit reading.
int readInt(const char* text) {
  long long v = strtoll(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int64_t readInt64(const char* text) {
  return static_cast<int64_t>(strtoll(text, nullptr, 10));
}

}  // namespace

ZVNumber::ZVNumber(bool value) {
  setValue(value);
  int64_ = value ? 1 : 0;
}

ZVNumber::ZVNumber(const char* text) {
  if (text) setText(text);
}

ZVNumber* ZVNumber::create() {
  return engine::autoreleased(new ZVNumber());
}

ZVNumber* ZVNumber::create(bool value) {
  return engine::autoreleased(new ZVNumber(value));
}

ZVNumber* ZVNumber::create(int value) {
  auto* n = create();
  n->setValue(value);
  n->int64_ = value;
  return n;
}

ZVNumber* ZVNumber::create(float value) {
  auto* n = create();
  n->setValue(value);
  n->int64_ = toInt64(value);
  return n;
}

ZVNumber* ZVNumber::create(double value) {
  auto* n = create();
  n->setValue(value);
  n->int64_ = toInt64(value);
  return n;
}

ZVNumber* ZVNumber::create(int64_t value) {
  auto* n = create();
  n->setValue(value);
  return n;
}

ZVNumber* ZVNumber::create(const engine::RefString* text) {
  return create(text ? text->getCString() : nullptr);
}

ZVNumber* ZVNumber::create(const char* text) {
  return engine::autoreleased(new ZVNumber(text));
}

// The constructors' int64 views are set by create(); the setters leave it alone on purpose.
void ZVNumber::setValue(bool value) {
  bool_ = value;
  int_ = value ? 1 : 0;
  float_ = value ? 1.0f : 0.0f;
  double_ = value ? 1.0 : 0.0;
  valueType_ = kBool;
}

void ZVNumber::setValue(int value) {
  bool_ = value != 0;
  int_ = value;
  float_ = static_cast<float>(value);
  double_ = static_cast<double>(value);
  valueType_ = kInt;
}

void ZVNumber::setValue(float value) {
  bool_ = value != 0.0f;
  int_ = toInt(value);
  float_ = value;
  double_ = static_cast<double>(value);
  valueType_ = kFloat;
}

void ZVNumber::setValue(double value) {
  bool_ = value != 0.0;
  int_ = toInt(value);
  float_ = static_cast<float>(value);
  double_ = value;
  valueType_ = kDouble;
}

void ZVNumber::setValue(int64_t value) {
  bool_ = value != 0;
  int_ = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
  float_ = static_cast<float>(value);
  double_ = static_cast<double>(value);
  int64_ = value;
  valueType_ = kInt64;
}

void ZVNumber::setText(const char* text) {
  double_ = strtod(text, nullptr);
  float_ = static_cast<float>(double_);
  int_ = readInt(text);
  int64_ = readInt64(text);
  bool_ = !(text[0] == '\0' || strcmp(text, "0") == 0 || strcmp(text, "false") == 0);
  if (strcmp(text, "true") == 0 || strcmp(text, "false") == 0) {
    valueType_ = kBool;
  } else if (strchr(text, '.')) {
    // Double when the float view loses magnitude, or overflows where the double does not.
    bool floatOverflows = std::isinf(float_) && !std::isinf(double_);
    valueType_ = floatOverflows || std::fabs(double_) > std::fabs(static_cast<double>(float_)) ? kDouble : kFloat;
  } else if (strchr(text, 'e') || strchr(text, 'E')) {
    valueType_ = kDouble;
    int_ = toInt(double_);
  } else {
    valueType_ = std::fabs(static_cast<double>(int64_)) > std::fabs(static_cast<double>(int_)) ? kInt64 : kInt;
  }
}

}  // namespace zorviks
