// Fills an SVG (or other text) template: @NAME@ takes a variable, @{expression}@ a computed number.
#pragma once
#include <map>
#include <string>

namespace content {

class Template {
 public:
  using Vars = std::map<std::string, std::string>;
  // Variable values are XML-escaped when `xml` is set. False with a message for an unknown
  // variable, an unclosed marker or a bad expression.
  static bool fill(const std::string& text, const Vars& vars, bool xml, std::string* out, std::string* error);
  // + - * / and parentheses over numbers and numeric variables.
  static bool evaluate(const std::string& expr, const Vars& vars, double* value, std::string* error);
  static std::string formatNumber(double v);
  static std::string escapeXml(const std::string& s);
};

}  // namespace content
