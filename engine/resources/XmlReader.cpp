// The XML reader: one pass over the bytes, recursion bounded by the nesting limit.
#include "resources/XmlReader.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Walks one pointer through the bytes and fills the caller's element tree as it goes. The document
// level skips what surrounds the root, and each element reads its tag, then its content, calling
// itself for children. Text has its line ends normalised before its references are decoded, while
// CDATA gets only the first step. A failure records a reason and passes false up through the
// callers, leaving the pointer near the trouble for the offset.
class Parser {
 public:
  Parser(const char* data, size_t length) : p_(data), end_(data + length), begin_(data) {}

  bool document(XmlElement* root) {
    // A UTF-8 byte order mark is stepped over, but still counts in the offset, which is measured
    // from begin_.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    if (!misc(true)) return false;
    if (p_ >= end_ || *p_ != '<') return fail("no root element");
    if (!element(root, 0)) return false;
    if (!misc(false)) return false;
    if (p_ != end_) return fail("content after the root element");
    return true;
  }

  const std::string& error() const { return error_; }
  size_t offset() const { return size_t(p_ - begin_); }

 private:
  bool fail(const char* why) {
    // The first reason wins, so an outer failure cannot hide the inner one.
    if (error_.empty()) error_ = why;
    return false;
  }
  bool startsWith(const char* s) const {
    size_t n = std::strlen(s);
    // The remaining length is compared first, so memcmp never reads past the end.
    return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
  }
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void skipSpace() {
    while (p_ < end_ && isSpace(*p_)) ++p_;
  }
  // Moves past the next `terminator`; false when the document ends first.
  bool skipPast(const char* terminator) {
    size_t n = std::strlen(terminator);
    while (size_t(end_ - p_) >= n) {
      if (std::memcmp(p_, terminator, n) == 0) {
        p_ += n;
        return true;
      }
      ++p_;
    }
    // With no terminator the reported offset is the end of the document.
    p_ = end_;
    return false;
  }

  // Whitespace, comments and processing instructions around the root; the document type before it.
  bool misc(bool prolog) {
    for (;;) {
      skipSpace();
      if (startsWith("<?")) {
        if (!skipPast("?>")) return fail("unterminated processing instruction");
      } else if (startsWith("<!--")) {
        if (!skipPast("-->")) return fail("unterminated comment");
      } else if (prolog && startsWith("<!DOCTYPE")) {
        if (!doctype()) return false;
      } else {
        // Anything unfamiliar is left in place and is no error here; the caller decides whether it
        // is a root element, the end or stray content.
        return true;
      }
    }
  }

  bool doctype() {
    int brackets = 0;
    char quote = 0;
    // Starts past the 9 characters of "<!DOCTYPE". A ">" ends it only outside quotes and brackets:
    // in "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first one is met with brackets at 1, the last with
    // 0.
    for (p_ += 9; p_ < end_; ++p_) {
      char c = *p_;
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        ++p_;
        return true;
      }
    }
    return fail("unterminated document type");
  }

  // Looser than the XML standard: whatever is not a delimiter counts, so digits may lead and UTF-8
  // bytes pass unchecked.
  static bool isNameChar(char c) {
    return !isSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'';
  }

  bool name(std::string* out) {
    const char* start = p_;
    while (p_ < end_ && isNameChar(*p_)) ++p_;
    if (p_ == start) return fail("a tag without a name");
    out->assign(start, p_);
    return true;
  }

  // After "<": the start tag, the content and the end tag.
  bool element(XmlElement* out, int depth) {
    // The root has depth 0, so depth 512 is still read and 513 is refused.
    if (depth > XmlReader::kMaxDepth) return fail("nesting too deep");
    ++p_;
    if (!name(&out->name)) return false;
    for (;;) {  // attributes: read past
      skipSpace();
      if (p_ >= end_) return fail("unterminated start tag");
      if (*p_ == '>') {
        ++p_;
        break;
      }
      // An empty element returns here, with no content and no end tag to look for.
      if (startsWith("/>")) {
        p_ += 2;
        return true;
      }
      std::string attribute;
      if (!name(&attribute)) return false;
      skipSpace();
      if (p_ >= end_ || *p_ != '=') return fail("an attribute without a value");
      ++p_;
      skipSpace();
      if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) return fail("an attribute value without quotes");
      const char quote = *p_++;
      while (p_ < end_ && *p_ != quote) ++p_;
      if (p_ >= end_) return fail("unterminated attribute value");
      ++p_;
    }
    for (;;) {  // content
      if (p_ >= end_) return fail("unterminated element");
      if (*p_ != '<') {
        // Text is appended piece by piece, so "a<b/>c" leaves "ac" in the parent's text and the
        // position of the child is lost.
        if (!characterData(&out->text)) return false;
      } else if (startsWith("</")) {
        p_ += 2;
        std::string closing;
        if (!name(&closing)) return false;
        // Compared byte for byte, so case matters.
        if (closing != out->name) return fail("mismatched end tag");
        skipSpace();
        if (p_ >= end_ || *p_ != '>') return fail("unterminated end tag");
        ++p_;
        return true;
      } else if (startsWith("<!--")) {
        // Comments and CDATA must be tested before the bare "<!" below, which would refuse them as
        // declarations.
        if (!skipPast("-->")) return fail("unterminated comment");
      } else if (startsWith("<![CDATA[")) {
        p_ += 9;
        const char* start = p_;
        if (!skipPast("]]>")) return fail("unterminated CDATA section");
        // skipPast stopped behind "]]>", so the text ends 3 bytes earlier. References are not
        // decoded: "&amp;" stays five characters.
        appendText(&out->text, start, p_ - 3);
      } else if (startsWith("<?")) {
        if (!skipPast("?>")) return fail("unterminated processing instruction");
      } else if (startsWith("<!")) {
        return fail("unexpected declaration");
      } else {
        out->children.emplace_back();
        // The reference to the new child stays valid during the call, because the recursion adds
        // only to the child's own list.
        if (!element(&out->children.back(), depth + 1)) return false;
      }
    }
  }

  // Text up to the next "<", with its references decoded.
  bool characterData(std::string* out) {
    const char* start = p_;
    while (p_ < end_ && *p_ != '<') ++p_;
    std::string raw;
    appendText(&raw, start, p_);  // line ends first: a "&#13;" stays a carriage return
    return decodeInto(raw, out);
  }

  static void appendText(std::string* out, const char* from, const char* to) {
    for (const char* c = from; c < to; ++c) {
      if (*c == '\r') {
        out->push_back('\n');
        // "\r\n" becomes one "\n", and so does a lone "\r".
        if (c + 1 < to && c[1] == '\n') ++c;
      } else {
        out->push_back(*c);
      }
    }
  }

  // The first byte tells the length and each later one carries 6 bits: 0x20AC gives E2 82 AC. The
  // caller has already ruled out values above 0x10FFFF.
  static void appendUtf8(std::string* out, unsigned long cp) {
    if (cp < 0x80) {
      out->push_back(char(cp));
    } else if (cp < 0x800) {
      out->push_back(char(0xC0 | (cp >> 6)));
      out->push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(char(0xE0 | (cp >> 12)));
      out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(char(0xF0 | (cp >> 18)));
      out->push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(char(0x80 | (cp & 0x3F)));
    }
  }

  bool decodeInto(const std::string& raw, std::string* out) {
    // Collected apart and appended once at the end, so a bad reference adds nothing from this run
    // of text.
    std::string decoded;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        decoded.push_back(raw[i]);
        continue;
      }
      size_t semi = raw.find(';', i);
      // Allows at most 11 characters between "&" and ";", which keeps a stray "&" from pairing
      // with a distant semicolon; "&#x10FFFF;" needs 8.
      if (semi == std::string::npos || semi - i > 12) return fail("an unterminated reference");
      std::string ref = raw.substr(i + 1, semi - i - 1);
      if (ref == "amp")
        decoded.push_back('&');
      else if (ref == "lt")
        decoded.push_back('<');
      else if (ref == "gt")
        decoded.push_back('>');
      else if (ref == "quot")
        decoded.push_back('"');
      else if (ref == "apos")
        decoded.push_back('\'');
      else if (ref.size() > 1 && ref[0] == '#') {
        const bool hex = ref[1] == 'x' || ref[1] == 'X';
        const std::string digits = ref.substr(hex ? 2 : 1);
        char* endp = nullptr;
        unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &endp, hex ? 16 : 10);
        // The empty case comes first because endp is still null then. Signs are refused since
        // strtoul would take "-1" and wrap it, and a number too big for it returns its maximum,
        // which the upper limit catches. Zero and the surrogate range are no valid characters.
        if (digits.empty() || *endp != '\0' || digits[0] == '-' || digits[0] == '+' || cp == 0 || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
          return fail("a bad character reference");
        appendUtf8(&decoded, cp);
      } else {
        return fail("an unknown entity");
      }
      // Resumes after the semicolon, so the result is not decoded twice: "&amp;lt;" gives "&lt;".
      i = semi;
    }
    *out += decoded;
    return true;
  }

  const char* p_;
  const char* end_;
  const char* begin_;
  std::string error_;
};

}  // namespace

bool XmlReader::parse(const unsigned char* data, size_t length, XmlElement* root, std::string* error, size_t* offset) {
  *root = XmlElement();
  // Null data is read as an empty document and fails with "no root element".
  Parser parser(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const unsigned char*>("")),
                data ? length : 0);
  bool ok = parser.document(root);
  // Both outputs are optional and are reset on success. After a failure the root may hold the part
  // read so far, so only a true result makes it usable.
  if (error) *error = ok ? std::string() : parser.error();
  if (offset) *offset = ok ? 0 : parser.offset();
  return ok;
}

}  // namespace engine
