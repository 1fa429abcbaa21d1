// Reads one JSON text (up to its first zero byte) into engine containers, ZVNumber and ZVNull.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ZVJsonBase.h"
#include "ZVJsonParserInterface.h"

namespace engine {
class ObjectArena;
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
  bool scanRestOfString(std::string_view* text, std::string* buffer);
  bool scanRestOfString(std::string* buffer);
  bool scanRestOfLiteral(const char* rest, const char* message);
  bool scanNumber(engine::RefObject** out);
  bool scanUnicodeChar(std::string* buffer);
  bool scanHexQuad(unsigned int* value);
  void skipWhitespace();
  // After a member or an element: an optional comma, which may not come right before `closing`.
  bool skipSeparator(unsigned char closing, const char* trailingCommaError);
  void skipPlainRun();
  void addErrorf(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

  // Every object of a run is made in its arena: a document of thousands costs a few allocations.
  template <typename T, typename... Args>
  T* make(Args&&... args);

  engine::ObjectArena* arena_ = nullptr;
  const unsigned char* c_ = nullptr;
  // The terminating zero of the text: blocks of bytes are read at once only before it.
  const unsigned char* end_ = nullptr;

  // Members and elements of the containers still open, innermost last. A container is made when it
  // closes, at its final size; the scratch keeps its capacity from run to run. A key is a view into
  // the text, or into escapedKeys_ when it had escapes.
  struct Member {
    std::string_view key;
    engine::RefObject* value;
  };
  std::vector<Member> members_;
  std::vector<engine::RefObject*> elements_;
  std::deque<std::string> escapedKeys_;
};

}  // namespace zorviks
