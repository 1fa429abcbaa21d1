// XML property lists to and from engine containers: read with XmlReader, written by a small serialiser.
#include "resources/PropertyList.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefBool.h"
#include "base/RefDictionary.h"
#include "base/RefDouble.h"
#include "base/RefFloat.h"
#include "base/RefInteger.h"
#include "base/RefString.h"
#include "resources/FileUtils.h"
#include "resources/XmlReader.h"

namespace engine {

namespace {

// Deeper nesting than this is not a settings or sheet file; refusing it keeps recursion bounded.
constexpr int kMaxDepth = 200;
// Applied by parseFile through readFile; 32u << 20 is 33554432 bytes.
constexpr size_t kMaxFileBytes = 32u << 20;

// Text of nothing but whitespace comes back empty, which integer() and real() test for. For a
// newline, a space, "42" and a space, a is 2 and b is 3, so two characters are kept.
std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Turns an XmlElement tree into engine objects by recursion: value() picks the conversion by
// element name, and dict() and array() call value() again one level deeper. One failed flag is
// passed down the whole descent, so a wrong shape at any level abandons the entire document, while
// an unreadable number costs just its own entry.
class Reader {
 public:
  explicit Reader(const std::string& source) : source_(source) {}

  // Converts one value element. Null with *failed=false means "skip this value" (a bad number);
  // *failed=true means the document has the wrong shape.
  RefObject* value(const XmlElement& node, int depth, bool* failed) {
    // The root has depth 0, so an element at depth 200 is still converted and one at 201 fails the
    // document.
    if (depth > kMaxDepth) return fail(failed, "nesting too deep");
    const std::string& name = node.name;
    if (name == "dict") return dict(node, depth, failed);
    if (name == "array") return array(node, depth, failed);
    if (name == "string" || name == "date") {
      if (!node.children.empty()) return fail(failed, "markup inside <string>");
      return RefString::create(node.text);
    }
    if (name == "data") return RefString::create(node.text);
    if (name == "true") return RefBool::create(true);
    if (name == "false") return RefBool::create(false);
    if (name == "integer") return integer(node);
    if (name == "real") return real(node);
    return fail(failed, ("unknown element <" + name + ">").c_str());
  }

  RefDictionary* dict(const XmlElement& node, int depth, bool* failed) {
    RefDictionary* result = RefDictionary::create();
    const std::vector<XmlElement>& items = node.children;
    // Children must alternate key, value, key, value, so i stays on the keys: four children give
    // the pairs at 0 and 2.
    for (size_t i = 0; i < items.size(); i += 2) {
      if (items[i].name != "key") {
        fail(failed, "a dictionary value without a key");
        return nullptr;
      }
      // The bounds test comes first because it guards the access to items[i + 1]. Key, key, string
      // stops here at i = 0 instead of taking the second key as a value.
      if (i + 1 >= items.size() || items[i + 1].name == "key") {
        fail(failed, "a dictionary key without a value");
        return nullptr;
      }
      RefObject* v = value(items[i + 1], depth + 1, failed);
      // The flag is tested rather than v, since a null v may also be a skipped number, after which
      // reading goes on.
      if (*failed) return nullptr;
      // A skipped number takes its key with it, so the entry is absent from the result.
      if (v) result->setObject(v, items[i].text);
    }
    return result;
  }

  RefArray* array(const XmlElement& node, int depth, bool* failed) {
    RefArray* result = RefArray::create();
    for (const XmlElement& child : node.children) {
      RefObject* v = value(child, depth + 1, failed);
      if (*failed) return nullptr;
      // Skipped items leave no gap: from the integers 1, x, 3 the array gets two elements, and 3
      // moves to index 1.
      if (v) result->addObject(v);
    }
    return result;
  }

 private:
  RefObject* integer(const XmlElement& node) {
    std::string text = trimmed(node.text);
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // For "12px" end stops at the p. Empty text needs its own test because there end already
    // points at the terminator.
    if (text.empty() || *end != '\0') {
      logWarning("PropertyList: %s: <integer> \"%s\" is not a number; skipped", source_.c_str(), text.c_str());
      return nullptr;
    }
    // 3000000000 fits a long long but not an int, so the comparison catches it; text too long even
    // for long long sets ERANGE.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) {
      logWarning("PropertyList: %s: <integer> %s is out of range; skipped", source_.c_str(), text.c_str());
      return nullptr;
    }
    return RefInteger::create(static_cast<int>(v));
  }

  RefObject* real(const XmlElement& node) {
    std::string text = trimmed(node.text);
    char* end = nullptr;
    // strtod also accepts "nan", "+infinity" and "-infinity", the spellings formatReal writes, so
    // those values can be read back.
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') {
      logWarning("PropertyList: %s: <real> \"%s\" is not a number; skipped", source_.c_str(), text.c_str());
      return nullptr;
    }
    return RefDouble::create(v);
  }

  // Returning nullptr_t lets value() return the call directly as a null RefObject pointer. The
  // first reason alone is logged.
  std::nullptr_t fail(bool* failed, const char* why) {
    if (!*failed) logError("PropertyList: %s: %s", source_.c_str(), why);
    *failed = true;
    return nullptr;
  }

  std::string source_;
};

// The one top-level value of a document: the element child of <plist>, or a bare root element.
const XmlElement* rootValue(const XmlElement& root) {
  if (root.name != "plist") return &root;
  return root.children.empty() ? nullptr : &root.children.front();
}

// The root's name is checked against wanted before conversion. The public functions depend on
// that: their static_cast is valid because value() builds a RefDictionary for dict and a RefArray
// for array.
RefObject* parse(const unsigned char* data, size_t length, const std::string& source, const char* wanted) {
  if (!data || length == 0) {
    logError("PropertyList: %s: empty", source.c_str());
    return nullptr;
  }
  XmlElement doc;
  std::string why;
  size_t offset = 0;
  if (!XmlReader::parse(data, length, &doc, &why, &offset)) {
    logError("PropertyList: %s: not XML (%s at byte %lld)", source.c_str(), why.c_str(),
             static_cast<long long>(offset));
    return nullptr;
  }
  // Points into doc, which therefore has to outlive the conversion.
  const XmlElement* top = rootValue(doc);
  if (!top || top->name != wanted) {
    logError("PropertyList: %s: the root is not a <%s>", source.c_str(), wanted);
    return nullptr;
  }
  Reader reader(source);
  bool failed = false;
  RefObject* result = reader.value(*top, 0, &failed);
  return failed ? nullptr : result;
}

RefObject* parseFile(const std::string& fullPath, const char* wanted) {
  std::vector<unsigned char> bytes;
  if (!FileUtils::shared().readFile(fullPath, &bytes, kMaxFileBytes)) {
    logError("PropertyList: cannot read %s", fullPath.c_str());
    return nullptr;
  }
  return parse(bytes.data(), bytes.size(), fullPath, wanted);
}

// Text as XML character data; false for bytes XML 1.0 cannot carry at all.
bool appendEscaped(std::string* out, const std::string& text) {
  // The unsigned type matters: as negative chars, UTF-8 bytes from 0x80 up would fall below 0x20
  // and be refused.
  for (unsigned char c : text) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      // XML parsers turn a literal carriage return into a line feed, so a character reference is
      // used to keep it.
      case '\r':
        *out += "&#13;";
        break;
      case '\t':
      case '\n':
        *out += static_cast<char>(c);
        break;
      default:
        if (c < 0x20) return false;
        *out += static_cast<char>(c);
    }
  }
  return true;
}

// Seventeen significant digits are enough to restore any double exactly; 0.1 becomes
// 0.10000000000000001. The longest result is about 24 characters, well inside the buffer.
std::string formatReal(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "+infinity" : "-infinity";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// Declared ahead because writeDict and writeValue call each other.
bool writeValue(std::string* out, const RefObject* v, int depth);

void indent(std::string* out, int depth) {
  out->append(static_cast<size_t>(depth), '\t');
}

bool writeDict(std::string* out, const RefDictionary* dict, int depth) {
  indent(out, depth);
  if (dict->count() == 0) {
    *out += "<dict/>\n";
    return true;
  }
  *out += "<dict>\n";
  for (const RefDictionary::Entry& e : dict->entries()) {
    indent(out, depth + 1);
    *out += "<key>";
    // An integer key 7 is written as the text 7, and Reader::dict hands it back as text.
    std::string key = e.key.isInteger ? std::to_string(e.key.integer) : e.key.text;
    if (!appendEscaped(out, key)) return false;
    *out += "</key>\n";
    if (!writeValue(out, e.value, depth + 1)) return false;
  }
  indent(out, depth);
  *out += "</dict>\n";
  return true;
}

// Uses the reader's depth limit, so nesting that is written can also be read; it also ends the
// recursion if a container holds itself. False from any level fails the whole write.
bool writeValue(std::string* out, const RefObject* v, int depth) {
  if (depth > kMaxDepth || !v) return false;
  if (auto* d = dynamic_cast<const RefDictionary*>(v)) return writeDict(out, d, depth);
  if (auto* a = dynamic_cast<const RefArray*>(v)) {
    indent(out, depth);
    if (a->empty()) {
      *out += "<array/>\n";
      return true;
    }
    *out += "<array>\n";
    for (RefObject* item : *a) {
      if (!writeValue(out, item, depth + 1)) return false;
    }
    indent(out, depth);
    *out += "</array>\n";
    return true;
  }
  // Containers were indented and returned above, so this serves the single-line values alone.
  indent(out, depth);
  // Text read from a date or data element is a RefString too, so it is written back as a string
  // element.
  if (auto* s = dynamic_cast<const RefString*>(v)) {
    *out += "<string>";
    if (!appendEscaped(out, s->getString())) return false;
    *out += "</string>\n";
  } else if (auto* i = dynamic_cast<const RefInteger*>(v)) {
    *out += "<integer>" + std::to_string(i->getValue()) + "</integer>\n";
  } else if (auto* r = dynamic_cast<const RefDouble*>(v)) {
    *out += "<real>" + formatReal(r->getValue()) + "</real>\n";
  } else if (auto* f = dynamic_cast<const RefFloat*>(v)) {
    // Printed as the exact double of the float, so reading it back and narrowing gives the same float.
    *out += "<real>" + formatReal(static_cast<double>(f->getValue())) + "</real>\n";
  } else if (auto* b = dynamic_cast<const RefBool*>(v)) {
    *out += b->getValue() ? "<true/>\n" : "<false/>\n";
  } else {
    // An object of any other type fails the write instead of being left out silently.
    return false;
  }
  return true;
}

}  // namespace

RefDictionary* PropertyList::dictionaryWithContentsOfFile(const std::string& fullPath) {
  return static_cast<RefDictionary*>(parseFile(fullPath, "dict"));
}

RefDictionary* PropertyList::dictionaryWithData(const unsigned char* data, size_t length) {
  return static_cast<RefDictionary*>(parse(data, length, "(data)", "dict"));
}

RefArray* PropertyList::arrayWithContentsOfFile(const std::string& fullPath) {
  return static_cast<RefArray*>(parseFile(fullPath, "array"));
}

// An empty result means failure, since success yields at least the XML prologue. Text built before
// a bad value is found is dropped.
std::string PropertyList::toXml(const RefDictionary* dictionary) {
  if (!dictionary) return std::string();
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  if (!writeDict(&out, dictionary, 0)) {
    logError("PropertyList: a value cannot be written as a property list");
    return std::string();
  }
  out += "</plist>\n";
  return out;
}

// The whole document is built in memory first, so a value that cannot be written leaves an
// existing file untouched.
bool PropertyList::writeToFile(const RefDictionary* dictionary, const std::string& fullPath) {
  std::string xml = toXml(dictionary);
  if (xml.empty()) return false;
  return FileUtils::shared().writeFileAtomically(fullPath, xml.data(), xml.size());
}

}  // namespace engine
