// A JSON number or truth value, held in five views at once plus the kind it was made from.
#pragma once
#include <cstdint>

#include "base/RefObject.h"

namespace engine {
class RefString;
}

namespace zorviks {

class ZVNumber : public engine::RefObject {
 public:
  enum ValueType { kBool = 0, kInt = 1, kFloat = 2, kDouble = 3, kInt64 = 4 };

  // As the create functions of the same argument, with one reference and not autoreleased.
  ZVNumber() = default;
  explicit ZVNumber(bool value);
  explicit ZVNumber(const char* text);

  static ZVNumber* create();
  static ZVNumber* create(bool value);
  static ZVNumber* create(int value);
  static ZVNumber* create(float value);
  static ZVNumber* create(double value);
  static ZVNumber* create(int64_t value);
  // Read from a decimal text; a null text gives all views zero, type int.
  static ZVNumber* create(const engine::RefString* text);
  // Same as the RefString form; keeps a string literal from silently choosing the bool form.
  static ZVNumber* create(const char* text);

  int valueType() const { return valueType_; }
  bool boolValue() const { return bool_; }
  int intValue() const { return int_; }
  float floatValue() const { return float_; }
  double doubleValue() const { return double_; }
  int64_t int64Value() const { return int64_; }

  // All but the int64 form leave the int64 view as it was.
  void setValue(bool value);
  void setValue(int value);
  void setValue(float value);
  void setValue(double value);
  void setValue(int64_t value);

 private:
  void setText(const char* text);

  bool bool_ = false;
  int int_ = 0;
  float float_ = 0.0f;
  double double_ = 0.0;
  int64_t int64_ = 0;
  int valueType_ = kInt;
};

}  // namespace zorviks
