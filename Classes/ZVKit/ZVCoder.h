// Keyed values of one coded object, and the conversion of whole trees to and from JSON value kinds.
#pragma once
#include <cstdint>
#include <string>

#include "base/RefObject.h"

namespace engine {
class RefArray;
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVCoding;

class ZVCoder : public engine::RefObject {
 public:
  ZVCoder() = default;
  ~ZVCoder() override;
  // Over a new empty dictionary.
  static ZVCoder* create();
  // Over the given dictionary (retained), or a new empty one when it is null.
  static ZVCoder* create(engine::RefDictionary* dictionary);
  bool init(engine::RefDictionary* dictionary);

  engine::RefDictionary* getEncodeDic() const { return dictionary_; }

  void encodeFloatForKey(float value, const std::string& key);
  void encodeDoubleForKey(double value, const std::string& key);
  void encodeIntForKey(int value, const std::string& key);
  void encodeInt64ForKey(int64_t value, const std::string& key);
  void encodeBoolForKey(bool value, const std::string& key);
  // The next four store nothing for a null value.
  void encodeStringForKey(engine::RefString* value, const std::string& key);
  void encodeDictionaryForKey(engine::RefDictionary* value, const std::string& key);
  void encodeArrayForKey(engine::RefArray* value, const std::string& key);
  void encodeObjectForKey(ZVCoding* value, const std::string& key);

  static void encodeDictionaryForKeyTo(engine::RefDictionary* value, const std::string& key,
                                       engine::RefDictionary* target);
  static void encodeArrayForKeyTo(engine::RefArray* value, const std::string& key, engine::RefDictionary* target);
  static void encodeArrayToArray(engine::RefArray* value, engine::RefArray* target);
  static void encodeDictionaryToArray(engine::RefDictionary* value, engine::RefArray* target);

  // A value of another kind than asked for counts as missing and gives the default.
  float decodeFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
  double decodeDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
  int decodeIntForKey(const std::string& key, int defaultValue = 0) const;
  int64_t decodeInt64ForKey(const std::string& key, int64_t defaultValue = 0) const;
  bool decodeBoolForKey(const std::string& key, bool defaultValue = false) const;
  engine::RefString* decodeStringForKey(const std::string& key, engine::RefString* defaultValue = nullptr) const;
  engine::RefDictionary* decodeDictionaryForKey(const std::string& key,
                                                engine::RefDictionary* defaultValue = nullptr) const;
  engine::RefArray* decodeArrayForKey(const std::string& key, engine::RefArray* defaultValue = nullptr) const;
  // The coder of a coded object stored under the key, else null.
  ZVCoder* decodeObjectForKey(const std::string& key) const;

  // Whole trees; each returns a new autoreleased container, or null for a null argument.
  // Encoding leaves out (and logs) values that have no JSON form.
  static engine::RefDictionary* getEncodeDictionary(engine::RefDictionary* dictionary);
  static engine::RefArray* getEncodeArray(engine::RefArray* array);
  static engine::RefDictionary* getObjectDictionary(ZVCoding* object);
  static engine::RefDictionary* getDecodeDictionary(engine::RefDictionary* dictionary);
  static engine::RefArray* getDecodeArray(engine::RefArray* array);
  static ZVCoder* getDecodeObject(engine::RefDictionary* dictionary);

 private:
  engine::RefObject* valueForKey(const std::string& key) const;

  engine::RefDictionary* dictionary_ = nullptr;
};

}  // namespace zorviks
