// The JSON facade: one parser and one writer behind one object, handing out the last error.
#pragma once
#include "ZVJsonBase.h"
#include "ZVJsonParserInterface.h"
#include "ZVJsonWriterInterface.h"

namespace engine {
class RefString;
}

namespace zorviks {

class ZVError;
class ZVJsonParser;
class ZVJsonWriter;

class ZVJSON : public ZVJsonBase, public ZVJsonParserInterface, public ZVJsonWriterInterface {
 public:
  ZVJSON();
  ~ZVJSON() override;
  static ZVJSON* create();

  // On failure the facade keeps the parser's (writer's) trace as its own and returns null.
  engine::RefObject* objectWithString(const char* text) override;
  engine::RefString* stringWithObject(engine::RefObject* object) override;
  bool humanReadable() const override;
  void setHumanReadable(bool humanReadable) override;

  // As above; on failure *error (when error is not null) is the outermost error, or null.
  engine::RefObject* objectWithString(const char* text, ZVError** error);
  engine::RefString* stringWithObject(engine::RefObject* object, ZVError** error);

 private:
  void takeTrace(ZVJsonBase* from, ZVError** error);

  ZVJsonParser* parser_;
  ZVJsonWriter* writer_;
};

}  // namespace zorviks
