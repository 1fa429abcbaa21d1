// Archive files: property list {"kZVKeyedArchiverKey": Base64(RC4(key, compact JSON of the encoded tree))}.
#include "ZVKeyedArchiver.h"

#include "ZVCoder.h"
#include "ZVEncryptRC4.h"
#include "ZVError.h"
#include "ZVJSON.h"
#include "base/Log.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "resources/FileUtils.h"
#include "resources/PropertyList.h"

using engine::RefDictionary;
using engine::RefString;

namespace zorviks {

namespace {
// Saves a dictionary through a chain of conversions and loads it by running the chain backwards.
// Archiving encodes the tree, writes it as JSON, enciphers the text and stores it under this key
// in a property list; both loading entry points obtain a property list and share
// unarchiveFromPropertyList for the rest. Writing and reading use the same entry key, so changing
// it makes existing archives load as null.
const char* const kArchiveEntryKey = "kZVKeyedArchiverKey";
}

bool ZVKeyedArchiver::archiveDictionarytoFile(RefDictionary* dictionary, RefString* key, RefString* path) {
  if (!dictionary || !key || !path) {
    engine::logInfo("ZVKeyedArchiver::archiveDictionarytoFile param can't be NULL");
    return false;
  }
  RefDictionary* tree = ZVCoder::getEncodeDictionary(dictionary);
  // Starts as null because it is tested after the call together with the text; either sign of
  // failure stops the archive before anything is written.
  ZVError* error = nullptr;
  RefString* text = ZVJSON::create()->stringWithObject(tree, &error);
  if (error || !text) {
    engine::logInfo("Json encode error");
    return false;
  }
  RefString* stored = ZVEncryptRC4::encrypt(text, key);
  if (!stored) {
    engine::logInfo("ZVKeyedArchiver::archiveDictionarytoFile unusable key");
    return false;
  }
  RefDictionary* file = RefDictionary::create();
  file->setObject(stored, kArchiveEntryKey);
  // A failed write must not pass for a saved state.
  if (!engine::PropertyList::writeToFile(file, path->getString())) {
    engine::logInfo("ZVKeyedArchiver::archiveDictionarytoFile write failed");
    return false;
  }
  return true;
}

RefDictionary* ZVKeyedArchiver::unarchiveFromFile(RefString* key, RefString* path) {
  if (!key || !path || path->empty()) return nullptr;
  if (!engine::FileUtils::shared().isFileExist(path->getString())) return nullptr;
  // A list that could not be read needs no test here, since the shared steps begin by rejecting
  // null.
  return unarchiveFromPropertyList(key, engine::PropertyList::dictionaryWithContentsOfFile(path->getString()));
}

RefDictionary* ZVKeyedArchiver::unarchiveFromData(RefString* key, const unsigned char* data, size_t size) {
  if (!key || !data) return nullptr;
  return unarchiveFromPropertyList(key, engine::PropertyList::dictionaryWithData(data, size));
}

RefDictionary* ZVKeyedArchiver::unarchiveFromPropertyList(RefString* key, RefDictionary* file) {
  if (!file) return nullptr;
  auto* stored = dynamic_cast<RefString*>(file->objectForKey(kArchiveEntryKey));
  if (!stored || stored->empty()) return nullptr;
  RefString* text = ZVEncryptRC4::decrypt(stored, key);
  if (!text) return nullptr;
  // RC4 itself does not detect a wrong key; it just yields different bytes. This parse is
  // therefore where such a file normally fails. The cast also refuses a JSON array as root.
  auto* parsed = dynamic_cast<RefDictionary*>(ZVJSON::create()->objectWithString(text->getCString()));
  if (!parsed) {
    engine::logInfo("ZVKeyedArchiver::unarchiveFromFile no dic found");
    return nullptr;
  }
  return ZVCoder::getDecodeDictionary(parsed);
}

}  // namespace zorviks
