// XML property lists (dictionary, array, string, integer, real, true/false) to and from engine containers.
// Reading gives RefString for <string>, RefInteger for <integer>, RefDouble for <real>, RefBool for
// <true/>/<false/>; writing accepts those and RefFloat (as <real>).
#pragma once
#include <string>

namespace engine {

class RefDictionary;
class RefArray;

class PropertyList {
 public:
  // Null (and a log line) when the file is missing, not XML, or its root is not a dictionary.
  static RefDictionary* dictionaryWithContentsOfFile(const std::string& fullPath);
  static RefDictionary* dictionaryWithData(const unsigned char* data, size_t length);
  static RefArray* arrayWithContentsOfFile(const std::string& fullPath);
  // Atomic write (temporary file, then rename). False when a value cannot be written.
  static bool writeToFile(const RefDictionary* dictionary, const std::string& fullPath);
  static std::string toXml(const RefDictionary* dictionary);
};

}  // namespace engine
