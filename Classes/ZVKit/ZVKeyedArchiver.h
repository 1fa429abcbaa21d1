// Stores a dictionary in a file as enciphered compact JSON inside a one-entry property list, and reads it back.
#pragma once
#include <cstddef>

namespace engine {
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVKeyedArchiver {
 public:
  // False when an argument is null or empty, the tree cannot be written, or the file write fails.
  static bool archiveDictionarytoFile(engine::RefDictionary* dictionary, engine::RefString* key,
                                      engine::RefString* path);
  // The decoded dictionary (autoreleased), or null for a missing, foreign, damaged or wrongly keyed file.
  static engine::RefDictionary* unarchiveFromFile(engine::RefString* key, engine::RefString* path);
  // The same from the bytes of such a file, read already (fuzzing and tools use it; no file is touched).
  static engine::RefDictionary* unarchiveFromData(engine::RefString* key, const unsigned char* data, size_t size);

 private:
  // The steps after the property list: the entry, the cipher, the JSON, the decoding.
  static engine::RefDictionary* unarchiveFromPropertyList(engine::RefString* key, engine::RefDictionary* file);
};

}  // namespace zorviks
