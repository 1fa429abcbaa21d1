// A small XML reader for property lists: elements, their character data, comments, CDATA, the
// prolog and the five entities plus character references. Attributes are read past, not kept.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct XmlElement {
  std::string name;
  // The element's own character data and CDATA, entities decoded, line ends as "\n".
  std::string text;
  std::vector<XmlElement> children;
};

class XmlReader {
 public:
  // Deeper documents are refused, so that reading one never exhausts the stack.
  static constexpr int kMaxDepth = 512;

  // The document's root element; false with a reason and the byte offset where reading stopped.
  static bool parse(const unsigned char* data, size_t length, XmlElement* root, std::string* error, size_t* offset);
};

}  // namespace engine
