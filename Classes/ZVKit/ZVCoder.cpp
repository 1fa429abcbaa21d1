// The keyed coder: coded objects become {"CodingClass": "ZVCoder", "CodingValue": {...}} dictionaries.
#include "ZVCoder.h"

#include "ZVCoding.h"
#include "ZVNull.h"
#include "ZVNumber.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"
#include "base/RefString.h"

using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace zorviks {

namespace {

// Turns trees of engine containers and ZVCoding objects into trees of strings, numbers, nulls,
// arrays and dictionaries, and back again. The container methods walk one level and hand each
// value to encodeValue or decodeValue, which call them again for nested containers. A ZVCoding
// object writes its fields into a coder of its own, and that coder's dictionary is stored beside a
// marker naming the coder class. Decoding does not rebuild the object: it yields a ZVCoder over
// the fields, from which the caller reads them by key.
const char* const kCodingClassKey = "CodingClass";
const char* const kCodingValueKey = "CodingValue";
const char* const kCoderClassName = "ZVCoder";

// The JSON form of one value, or null when it has none (logged).
RefObject* encodeValue(RefObject* value) {
  // Passed on as they are, not copied, so the encoded tree shares these leaves with its source.
  if (dynamic_cast<ZVNull*>(value) || dynamic_cast<ZVNumber*>(value) || dynamic_cast<RefString*>(value)) {
    return value;
  }
  if (auto* a = dynamic_cast<RefArray*>(value)) return ZVCoder::getEncodeArray(a);
  if (auto* d = dynamic_cast<RefDictionary*>(value)) return ZVCoder::getEncodeDictionary(d);
  // The engine's own number kinds become ZVNumber because the numeric decode methods accept no
  // other class.
  if (auto* i = dynamic_cast<engine::RefInteger*>(value)) return ZVNumber::create(i->getValue());
  if (auto* f = dynamic_cast<engine::RefFloat*>(value)) return ZVNumber::create(f->getValue());
  if (auto* b = dynamic_cast<engine::RefBool*>(value)) return ZVNumber::create(b->getValue());
  if (auto* c = dynamic_cast<ZVCoding*>(value)) return ZVCoder::getObjectDictionary(c);
  // A null value also ends here, since every cast above gives null for it.
  engine::logInfo("ZVCoder unsupport object found in dictionary");
  return nullptr;
}

RefObject* decodeValue(RefObject* value) {
  if (auto* d = dynamic_cast<RefDictionary*>(value)) {
    auto* codingClass = dynamic_cast<RefString*>(d->objectForKey(kCodingClassKey));
    auto* codingValue = dynamic_cast<RefDictionary*>(d->objectForKey(kCodingValueKey));
    // All three conditions must hold, or the dictionary is treated as ordinary data.
    // {"CodingClass": "ZVCoder", "CodingValue": {"hp": 5}} becomes a coder whose
    // decodeIntForKey("hp") gives 5, while the same with an array as CodingValue stays a
    // dictionary with both keys.
    if (codingClass && codingValue && codingClass->getString() == kCoderClassName) {
      return ZVCoder::getDecodeObject(codingValue);
    }
    return ZVCoder::getDecodeDictionary(d);
  }
  if (auto* a = dynamic_cast<RefArray*>(value)) return ZVCoder::getDecodeArray(a);
  return value;
}

// The source's elements, in order, each passed through `convert`; those it turns into null are left out.
RefArray* convertedArray(RefArray* source, RefObject* (*convert)(RefObject*)) {
  if (!source) return nullptr;
  RefArray* result = RefArray::createWithCapacity(source->count());
  for (RefObject* element : *source)
    if (RefObject* converted = convert(element)) result->addObject(converted);
  return result;
}

}  // namespace

ZVCoder::~ZVCoder() {
  engine::releaseAndClear(dictionary_);
}

ZVCoder* ZVCoder::create() {
  return create(nullptr);
}

ZVCoder* ZVCoder::create(RefDictionary* dictionary) {
  return engine::createAutoreleased<ZVCoder>(dictionary);
}

// dictionary_ is null until this has run, and the keyed methods use it unchecked.
bool ZVCoder::init(RefDictionary* dictionary) {
  engine::assignRetained(dictionary_, dictionary ? dictionary : RefDictionary::create());
  return true;
}

void ZVCoder::encodeFloatForKey(float value, const std::string& key) {
  dictionary_->setObject(ZVNumber::create(value), key);
}
void ZVCoder::encodeDoubleForKey(double value, const std::string& key) {
  dictionary_->setObject(ZVNumber::create(value), key);
}
void ZVCoder::encodeIntForKey(int value, const std::string& key) {
  dictionary_->setObject(ZVNumber::create(value), key);
}
void ZVCoder::encodeInt64ForKey(int64_t value, const std::string& key) {
  dictionary_->setObject(ZVNumber::create(value), key);
}
void ZVCoder::encodeBoolForKey(bool value, const std::string& key) {
  dictionary_->setObject(ZVNumber::create(value), key);
}
// For null the key is not touched, so a value stored under it earlier stays.
void ZVCoder::encodeStringForKey(RefString* value, const std::string& key) {
  if (value) dictionary_->setObject(value, key);
}
// The tree is converted now into new containers, so later additions to value do not reach the
// coder.
void ZVCoder::encodeDictionaryForKey(RefDictionary* value, const std::string& key) {
  encodeDictionaryForKeyTo(value, key, dictionary_);
}
void ZVCoder::encodeArrayForKey(RefArray* value, const std::string& key) {
  encodeArrayForKeyTo(value, key, dictionary_);
}
void ZVCoder::encodeObjectForKey(ZVCoding* value, const std::string& key) {
  if (value) dictionary_->setObject(getObjectDictionary(value), key);
}

void ZVCoder::encodeDictionaryForKeyTo(RefDictionary* value, const std::string& key, RefDictionary* target) {
  if (value && target) target->setObject(getEncodeDictionary(value), key);
}
void ZVCoder::encodeArrayForKeyTo(RefArray* value, const std::string& key, RefDictionary* target) {
  if (value && target) target->setObject(getEncodeArray(value), key);
}
// A null value adds no placeholder, so the next element added takes its position.
void ZVCoder::encodeArrayToArray(RefArray* value, RefArray* target) {
  if (value && target) target->addObject(getEncodeArray(value));
}
void ZVCoder::encodeDictionaryToArray(RefDictionary* value, RefArray* target) {
  if (value && target) target->addObject(getEncodeDictionary(value));
}

RefObject* ZVCoder::valueForKey(const std::string& key) const {
  return dictionary_->objectForKey(key);
}

float ZVCoder::decodeFloatForKey(const std::string& key, float defaultValue) const {
  auto* n = dynamic_cast<ZVNumber*>(valueForKey(key));
  return n ? n->floatValue() : defaultValue;
}
double ZVCoder::decodeDoubleForKey(const std::string& key, double defaultValue) const {
  auto* n = dynamic_cast<ZVNumber*>(valueForKey(key));
  return n ? n->doubleValue() : defaultValue;
}
// Any ZVNumber will do, whichever encode method stored it; intValue does the conversion.
int ZVCoder::decodeIntForKey(const std::string& key, int defaultValue) const {
  auto* n = dynamic_cast<ZVNumber*>(valueForKey(key));
  return n ? n->intValue() : defaultValue;
}
int64_t ZVCoder::decodeInt64ForKey(const std::string& key, int64_t defaultValue) const {
  auto* n = dynamic_cast<ZVNumber*>(valueForKey(key));
  return n ? n->int64Value() : defaultValue;
}
bool ZVCoder::decodeBoolForKey(const std::string& key, bool defaultValue) const {
  auto* n = dynamic_cast<ZVNumber*>(valueForKey(key));
  return n ? n->boolValue() : defaultValue;
}
RefString* ZVCoder::decodeStringForKey(const std::string& key, RefString* defaultValue) const {
  auto* s = dynamic_cast<RefString*>(valueForKey(key));
  return s ? s : defaultValue;
}
RefDictionary* ZVCoder::decodeDictionaryForKey(const std::string& key, RefDictionary* defaultValue) const {
  auto* d = dynamic_cast<RefDictionary*>(valueForKey(key));
  return d ? d : defaultValue;
}
RefArray* ZVCoder::decodeArrayForKey(const std::string& key, RefArray* defaultValue) const {
  auto* a = dynamic_cast<RefArray*>(valueForKey(key));
  return a ? a : defaultValue;
}
// Finds something only in a decoded tree: straight after encodeObjectForKey the key holds the
// marker dictionary, not a coder, and the result is null.
ZVCoder* ZVCoder::decodeObjectForKey(const std::string& key) const {
  return dynamic_cast<ZVCoder*>(valueForKey(key));
}

RefDictionary* ZVCoder::getEncodeDictionary(RefDictionary* source) {
  if (!source) return nullptr;
  RefDictionary* result = RefDictionary::create();
  for (const RefDictionary::Entry& entry : source->entries()) {
    // JSON keys are text, so integer key 7 becomes "7" and comes back from decoding as text.
    std::string key = entry.key.isInteger ? std::to_string(entry.key.integer) : entry.key.text;
    RefObject* encoded = encodeValue(entry.value);
    if (encoded) result->setObject(encoded, key);
  }
  return result;
}

RefArray* ZVCoder::getEncodeArray(RefArray* source) {
  return convertedArray(source, encodeValue);
}

RefDictionary* ZVCoder::getObjectDictionary(ZVCoding* object) {
  if (!object) return nullptr;
  // A fresh coder keeps the object's keys apart from those of the object around it.
  ZVCoder* coder = ZVCoder::create();
  object->encodeWithCoder(coder);
  RefDictionary* result = RefDictionary::create();
  result->setObject(RefString::create(kCoderClassName), kCodingClassKey);
  // Needs no second conversion, as the encode methods above converted each value when storing it.
  result->setObject(coder->getEncodeDic(), kCodingValueKey);
  return result;
}

RefDictionary* ZVCoder::getDecodeDictionary(RefDictionary* source) {
  if (!source) return nullptr;
  RefDictionary* result = RefDictionary::create();
  for (const RefDictionary::Entry& entry : source->entries()) {
    // getEncodeDictionary writes text keys only, so an integer key cannot come from an encoded
    // tree and is left out.
    if (entry.key.isInteger) continue;
    RefObject* decoded = decodeValue(entry.value);
    if (decoded) result->setObject(decoded, entry.key.text);
  }
  return result;
}

RefArray* ZVCoder::getDecodeArray(RefArray* source) {
  return convertedArray(source, decodeValue);
}

ZVCoder* ZVCoder::getDecodeObject(RefDictionary* dictionary) {
  // Without this check create would turn null into a coder over an empty dictionary, hiding the
  // missing input.
  if (!dictionary) return nullptr;
  return ZVCoder::create(getDecodeDictionary(dictionary));
}

}  // namespace zorviks
