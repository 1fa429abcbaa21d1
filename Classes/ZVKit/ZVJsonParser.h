// Reads one JSON text (up to its first zero byte) into engine containers, ZVNumber and ZVNull.
#pragma once
#include <string>

#include "ZVJsonBase.h"
#include "ZVJsonParserInterface.h"

namespace engine {
class RefArray;
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVJsonParser : public ZVJsonBase, public ZVJsonParserInterface {
 public:
  ZVJsonParser();
  static ZVJsonParser* create();

  // The root dictionary or array, autoreleased like everything in it; null with the reasons in
  // errorTrace() when the text is not a JSON object or array.
  engine::RefObject* objectWithString(const char* text) override;

  // The bytes that end a plain run inside a string: quote, backslash, 1..31, then a zero.
  static char m_ctrl[34];
  static void initialize();

 private:
  bool scanObject(engine::RefObject** out);
  bool scanRestOfDictionary(engine::RefObject** out);
  bool scanRestOfArray(engine::RefObject** out);
  bool scanRestOfString(engine::RefString** out);
  bool scanRestOfString(std::string* buffer);
  bool scanRestOfLiteral(const char* rest, const char* message);
  bool scanNumber(engine::RefObject** out);
  bool scanUnicodeChar(std::string* buffer);
  bool scanHexQuad(unsigned int* value);
  void skipWhitespace();
  void addErrorf(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const unsigned char* c_ = nullptr;
};

}  // namespace zorviks
