// XmlReader: what a property list file may hold is read (prolog, comments, CDATA, references, attributes,
// line ends); documents that are not well-formed are refused with a reason instead of half read.
#include <gtest/gtest.h>

#include <string>

#include "resources/XmlReader.h"

using engine::XmlElement;
using engine::XmlReader;

namespace {

// The length is passed along with the bytes, so the parser needs no terminator. A null why is
// allowed: the first test wants only the tree.
bool read(const std::string& text, XmlElement* root, std::string* why = nullptr) {
  return XmlReader::parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), root, why, nullptr);
}

}  // namespace

TEST(XmlReader, ReadsTheShapesPropertyListsUse) {
  XmlElement root;
  // The entity value holds "]>" inside quotes, so a reader that ends the DOCTYPE at the first "]>"
  // would stop too early. In the string element &#65; gives A and &#x732B; gives the UTF-8 bytes
  // E7 8C AB, while &amp; inside CDATA stays as five characters.
  ASSERT_TRUE(read(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\" [ <!ENTITY e \"]>\"> ]>\n"
      "<plist "
      "version='1.0'><dict>\r\n<key>a&amp;b</key><string>x&lt;&#65;&#x732B;<![CDATA[<raw>&amp;]]>\r\ny&#13;</string>"
      "<key>e</key><array/></dict></plist>\n<!-- after -->",
      &root));
  EXPECT_EQ(root.name, "plist");
  ASSERT_EQ(root.children.size(), 1u);
  const XmlElement& dict = root.children[0];
  // Two keys, a string and an array; the line break before the first key makes no child.
  ASSERT_EQ(dict.children.size(), 4u);
  EXPECT_EQ(dict.children[0].text, "a&b");
  // Raw line ends become "\n"; a referenced carriage return stays one.
  EXPECT_EQ(dict.children[1].text, "x<A\xE7\x8C\xAB<raw>&amp;\ny\r");
  EXPECT_EQ(dict.children[3].name, "array");
  EXPECT_TRUE(dict.children[3].children.empty());
}

TEST(XmlReader, RefusesWhatIsNotWellFormed) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "no root element"},
      {"just text", "no root element"},
      {"<a><b></a></b>", "mismatched end tag"},
      {"<a>", "unterminated element"},
      {"<a x=1></a>", "an attribute value without quotes"},
      {"<a>&nosuch;</a>", "an unknown entity"},
      {"<a>&#0;</a>", "a bad character reference"},
      {"<a>&#xD800;</a>", "a bad character reference"},
      {"<a>& b</a>", "an unterminated reference"},
      {"<a><!-- open</a>", "unterminated comment"},
      {"<a/><b/>", "content after the root element"},
      {"<a><![CDATA[x</a>", "unterminated CDATA section"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a reason left by the case before cannot pass for this one.
    XmlElement root;
    std::string why;
    EXPECT_FALSE(read(c.text, &root, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(XmlReader, DeepNestingIsRefusedNotFollowed) {
  // None of these elements is closed either, so the exact reason matters: it shows that the depth
  // limit stopped the parse and not the end of the input.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  XmlElement root;
  std::string why;
  EXPECT_FALSE(read(deep, &root, &why));
  EXPECT_EQ(why, "nesting too deep");
}
