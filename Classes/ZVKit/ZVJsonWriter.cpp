// The JSON writer: compact or human-readable layout, escapes by a fixed table, numbers by value type.
#include "ZVJsonWriter.h"

#include <cmath>
#include <cstdio>

#include "ZVNull.h"
#include "ZVNumber.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "base/TextFormat.h"

using engine::RefArray;
using engine::RefDictionary;
using engine::RefObject;
using engine::RefString;

namespace zorviks {

// Turns a tree of containers and values into JSON text by recursive descent. stringWithObject
// resets the error trace and depth, then appendObject picks a writer by runtime type, and the
// container writers call it again for their children. They all append to one string, and a false
// result travels up through the callers, so text written before a failure is never returned.
const char* const ZVJsonWriter::m_escapeChars = "\"\\";

ZVJsonWriter* ZVJsonWriter::create() {
  return engine::autoreleased(new ZVJsonWriter());
}

RefString* ZVJsonWriter::stringWithObject(RefObject* object) {
  // Both resets matter for a reused writer: a container that fails returns without leaveLevel(),
  // so the next run must not build on the old depth.
  clearErrorTrace();
  depth_ = 0;
  std::string out;
  if ((dynamic_cast<RefDictionary*>(object) || dynamic_cast<RefArray*>(object)) && appendObject(object, out)) {
    return RefString::create(out);
  }
  // Reached for a null or scalar root, and also after a failure deeper down, in which case it
  // follows the more specific error.
  addError(4, "Not valid type for JSON");
  return nullptr;
}

// A null pointer matches none of the casts, so it ends in the error below; a JSON null has to be a
// ZVNull object.
bool ZVJsonWriter::appendObject(RefObject* object, std::string& out) {
  if (auto* d = dynamic_cast<RefDictionary*>(object)) return appendDictionary(d, out);
  if (auto* a = dynamic_cast<RefArray*>(object)) return appendArray(a, out);
  if (auto* s = dynamic_cast<RefString*>(object)) return appendString(s, out);
  if (auto* n = dynamic_cast<ZVNumber*>(object)) return appendNumber(n, out);
  if (auto* z = dynamic_cast<ZVNull*>(object)) return appendNull(z, out);
  addError(1, "JSON serialisation not supported");
  return false;
}

bool ZVJsonWriter::appendDictionary(RefDictionary* dictionary, std::string& out) {
  if (!enterLevel()) return false;
  out += '{';
  const char* separator = humanReadable_ ? " : " : ":";
  bool first = true;
  for (const RefDictionary::Entry& entry : dictionary->entries()) {
    if (!first) out += ',';
    first = false;
    if (humanReadable_) appendIndent(out);
    // JSON keys are strings, so one integer key makes the whole run fail.
    if (entry.key.isInteger) {
      addError(1, "JSON object key must be string");
      return false;
    }
    out += '"';
    appendText(entry.key.text, out);
    out += '"';
    out += separator;
    if (!appendObject(entry.value, out)) {
      // Each enclosing dictionary adds its own key while the failure unwinds, so the errors run
      // from the innermost key outwards. Arrays add nothing.
      std::string message = "Unsupported value for key " + entry.key.text + " in object";
      addError(1, message.c_str());
      return false;
    }
  }
  // The level is left before the closing brace is indented, which lines it up with the line that
  // opened it. An empty dictionary stays "{}" in both layouts.
  leaveLevel();
  if (humanReadable_ && dictionary->count() > 0) appendIndent(out);
  out += '}';
  return true;
}

bool ZVJsonWriter::appendArray(RefArray* array, std::string& out) {
  if (!enterLevel()) return false;
  out += '[';
  bool first = true;
  for (RefObject* element : *array) {
    if (!first) out += ',';
    first = false;
    if (humanReadable_) appendIndent(out);
    if (!appendObject(element, out)) return false;
  }
  leaveLevel();
  if (humanReadable_ && !array->empty()) appendIndent(out);
  out += ']';
  return true;
}

void ZVJsonWriter::appendText(const std::string& text, std::string& out) {
  bool plain = true;
  // The bytes must be unsigned: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
  // pass for a control character. Bytes from 0x80 up are copied unchanged.
  for (unsigned char c : text) {
    if (c < 0x20 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out += text;
    return;
  }
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case 0x08:
        out += "\\b";
        break;
      case 0x09:
        out += "\\t";
        break;
      case 0x0A:
        out += "\\n";
        break;
      case 0x0C:
        out += "\\f";
        break;
      case 0x0D:
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          out += engine::formatText("\\u%04x", static_cast<unsigned int>(c));
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

bool ZVJsonWriter::appendString(RefString* string, std::string& out) {
  out += '"';
  appendText(string->getString(), out);
  out += '"';
  return true;
}

bool ZVJsonWriter::appendNumber(ZVNumber* number, std::string& out) {
  int type = number->valueType();
  if (type == ZVNumber::kBool) {
    out += number->boolValue() ? "true" : "false";
  } else if (type == ZVNumber::kInt) {
    out += engine::formatText("%d", number->intValue());
  } else if (type == ZVNumber::kInt64) {
    out += engine::formatText("%lld", static_cast<long long>(number->int64Value()));
  } else {
    // "inf" or "nan" would make a text no parser reads back, so such a tree is refused.
    if (!std::isfinite(number->doubleValue())) {
      addError(1, "Non-finite number not supported");
      return false;
    }
    // Floats are written from the double view too: for a number made from a float it is the float
    // widened, and for one read from a text it keeps the digits a float would lose.
    out += engine::formatText("%f", number->doubleValue());
  }
  return true;
}

bool ZVJsonWriter::appendNull(ZVNull*, std::string& out) {
  out += "null";
  return true;
}

void ZVJsonWriter::appendIndent(std::string& out) const {
  out += '\n';
  // At depth 2 this adds four spaces after the line feed.
  out.append(static_cast<size_t>(depth_) * 2, ' ');
}

RefString* ZVJsonWriter::indent() {
  std::string out;
  appendIndent(out);
  return RefString::create(out);
}

}  // namespace zorviks
