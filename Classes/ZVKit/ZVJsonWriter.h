// Writes a tree of engine containers, strings, ZVNumber and ZVNull as JSON text.
#pragma once
#include <string>

#include "ZVJsonBase.h"
#include "ZVJsonWriterInterface.h"

namespace engine {
class RefArray;
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVNull;
class ZVNumber;

class ZVJsonWriter : public ZVJsonBase, public ZVJsonWriterInterface {
 public:
  ZVJsonWriter() = default;
  static ZVJsonWriter* create();

  // The text of a dictionary or array root as a new autoreleased string; null (reasons in
  // errorTrace()) for another root or any value the writer cannot write.
  engine::RefString* stringWithObject(engine::RefObject* object) override;

  bool appendObject(engine::RefObject* object, std::string& out);
  bool appendDictionary(engine::RefDictionary* dictionary, std::string& out);
  bool appendArray(engine::RefArray* array, std::string& out);
  bool appendString(engine::RefString* string, std::string& out);
  bool appendNumber(ZVNumber* number, std::string& out);
  bool appendNull(ZVNull* null, std::string& out);
  // A line feed and two spaces per level of the current depth.
  engine::RefString* indent();

  // The characters that force the escaping path of a string: the double quote and the backslash.
  static const char* const m_escapeChars;

 private:
  void appendIndent(std::string& out) const;
  static void appendText(const std::string& text, std::string& out);
};

}  // namespace zorviks
