// XML property lists (dictionary, array, string, integer, real, true/false) to and from engine containers.
// Reading gives RefString for <string>, RefInteger for <integer>, RefDouble for <real>, RefBool for
// <true/>/<false/>, and RefString of the text for <data> (Base64, as is) and <date>; an <integer>
// outside int range or a number that does not parse is skipped with a log line. Writing accepts
// those and RefFloat (as <real>); text that XML cannot carry (control characters) fails the write.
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
