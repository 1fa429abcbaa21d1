// The JSON facade over one parser and one writer.
#include "ZVJSON.h"

#include "ZVError.h"
#include "ZVJsonParser.h"
#include "ZVJsonWriter.h"
#include "base/RefArray.h"
#include "base/RefString.h"

namespace zorviks {

// Passes parsing and writing on to a parser and a writer it owns for its whole life, and after a
// failure takes over the failing one's error trace. The references from new here are given back in
// the destructor.
ZVJSON::ZVJSON() : parser_(new ZVJsonParser()), writer_(new ZVJsonWriter()) {
  setMaxDepth(512);
}

ZVJSON::~ZVJSON() {
  parser_->release();
  writer_->release();
}

ZVJSON* ZVJSON::create() {
  return engine::autoreleased(new ZVJSON());
}

// Errors are added innermost first, so the last one is the outermost. Runs only after a failure:
// success leaves *error and the facade's earlier trace unchanged, so callers must test the result.
void ZVJSON::takeTrace(ZVJsonBase* from, ZVError** error) {
  setErrorTrace(from->errorTrace());
  if (error) {
    engine::RefArray* trace = errorTrace();
    *error = trace ? dynamic_cast<ZVError*>(trace->lastObject()) : nullptr;
  }
}

engine::RefObject* ZVJSON::objectWithString(const char* text) {
  return objectWithString(text, nullptr);
}

engine::RefObject* ZVJSON::objectWithString(const char* text, ZVError** error) {
  engine::RefObject* result = parser_->objectWithString(text);
  if (!result) takeTrace(parser_, error);
  return result;
}

engine::RefString* ZVJSON::stringWithObject(engine::RefObject* object) {
  return stringWithObject(object, nullptr);
}

engine::RefString* ZVJSON::stringWithObject(engine::RefObject* object, ZVError** error) {
  engine::RefString* result = writer_->stringWithObject(object);
  if (!result) takeTrace(writer_, error);
  return result;
}

bool ZVJSON::humanReadable() const {
  return writer_->humanReadable();
}

void ZVJSON::setHumanReadable(bool humanReadable) {
  writer_->setHumanReadable(humanReadable);
}

}  // namespace zorviks
