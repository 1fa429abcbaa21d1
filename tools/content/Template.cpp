// Template filling for the content sources.
#include "Template.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace content {
namespace {

// Fills text templates: fill copies plain text through, replaces name markers from the variables
// and hands bracketed expressions to evaluate, whose result formatNumber turns back into text.
// evaluate runs this recursive-descent parser, in which sum calls product, product calls unary and
// unary calls atom, so deeper levels bind tighter; atom and call go back to sum for brackets and
// arguments. The levels share pos_, the read position, and error_, which stays empty when only the
// general message applies.
class Parser {
 public:
  Parser(const std::string& s, const Template::Vars& vars) : s_(s), vars_(vars) {}
  bool run(double* v, std::string* error) {
    if (!sum(v)) {
      *error = error_.empty() ? "bad expression" : error_;
      return false;
    }
    skip();
    // sum stops at the first character it cannot use, so leftovers as in "1 2" are refused here.
    if (pos_ != s_.size()) {
      *error = "unexpected text in expression: " + s_.substr(pos_);
      return false;
    }
    return true;
  }

 private:
  void skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Folds from the left while reading: 10 - 4 - 3 becomes 6, then 3.
  bool sum(double* v) {
    if (!product(v)) return false;
    for (;;) {
      skip();
      if (pos_ >= s_.size() || (s_[pos_] != '+' && s_[pos_] != '-')) return true;
      char op = s_[pos_++];
      double r;
      if (!product(&r)) return false;
      *v = op == '+' ? *v + r : *v - r;
    }
  }
  bool product(double* v) {
    if (!unary(v)) return false;
    for (;;) {
      skip();
      if (pos_ >= s_.size() || (s_[pos_] != '*' && s_[pos_] != '/')) return true;
      char op = s_[pos_++];
      double r;
      if (!unary(&r)) return false;
      if (op == '/' && r == 0) {
        error_ = "division by zero";
        return false;
      }
      *v = op == '*' ? *v * r : *v / r;
    }
  }
  // Calls itself so that signs can stack (--3 is 3), and sits below product so that 2 * -3 parses.
  bool unary(double* v) {
    skip();
    if (pos_ < s_.size() && s_[pos_] == '-') {
      ++pos_;
      if (!unary(v)) return false;
      *v = -*v;
      return true;
    }
    return atom(v);
  }
  bool atom(double* v) {
    skip();
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      if (!sum(v)) return false;
      skip();
      if (pos_ >= s_.size() || s_[pos_] != ')') return false;
      ++pos_;
      return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      char* end = nullptr;
      *v = std::strtod(s_.c_str() + pos_, &end);
      pos_ = size_t(end - s_.c_str());
      return true;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      std::string name = s_.substr(start, pos_ - start);
      skip();
      // A bracket after the name makes it a function call, even when a variable has that name.
      if (pos_ < s_.size() && s_[pos_] == '(') return call(name, v);
      auto it = vars_.find(name);
      if (it == vars_.end()) {
        error_ = "unknown variable in expression: " + name;
        return false;
      }
      char* end = nullptr;
      *v = std::strtod(it->second.c_str(), &end);
      // strtod stops at the first character it cannot use, so "12px" leaves end on the p. An empty
      // value leaves end on the terminator and needs its own test.
      if (it->second.empty() || *end) {
        error_ = "variable is not a number: " + name;
        return false;
      }
      return true;
    }
    return false;
  }
  // eq(a, b) is 1 when a equals b, else 0 (for showing one part per kind); min and max.
  bool call(const std::string& name, double* v) {
    // Steps over the opening bracket that atom saw. The name is looked at only after both
    // arguments have parsed.
    ++pos_;
    double a, b;
    if (!sum(&a)) return false;
    skip();
    if (pos_ >= s_.size() || s_[pos_] != ',') return false;
    ++pos_;
    if (!sum(&b)) return false;
    skip();
    if (pos_ >= s_.size() || s_[pos_] != ')') return false;
    ++pos_;
    if (name == "eq")
      *v = a == b ? 1 : 0;
    else if (name == "min")
      *v = a < b ? a : b;
    else if (name == "max")
      *v = a > b ? a : b;
    else {
      error_ = "unknown function in expression: " + name;
      return false;
    }
    return true;
  }
  // References, so the expression and the variables must outlive the parser.
  const std::string& s_;
  const Template::Vars& vars_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace

std::string Template::formatNumber(double v) {
  char buf[64];
  // Without the zero case, -0.0001 would print as -0.000 and end up as "-0".
  std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the stripping of zeros, so 2.500 gives 2.5 and 100.000 gives 100.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Reads the input once and appends to a separate string, so the & of an entity just written is not
// escaped again.
std::string Template::escapeXml(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&':
        o += "&amp;";
        break;
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      case '"':
        o += "&quot;";
        break;
      case '\'':
        o += "&apos;";
        break;
      default:
        o += c;
    }
  }
  return o;
}

bool Template::evaluate(const std::string& expr, const Vars& vars, double* value, std::string* error) {
  Parser p(expr, vars);
  if (!p.run(value, error)) return false;
  // Overflow can still give infinity, as the parser itself refuses only a zero divisor.
  if (!std::isfinite(*value)) {
    *error = "expression is not finite: " + expr;
    return false;
  }
  return true;
}

bool Template::fill(const std::string& text, const Vars& vars, bool xml, std::string* out, std::string* error) {
  // text must not be the same string as out. After a failure out holds the part filled so far.
  out->clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t at = text.find('@', i);
    if (at == std::string::npos) {
      out->append(text, i, std::string::npos);
      break;
    }
    out->append(text, i, at - i);
    if (at + 1 < text.size() && text[at + 1] == '{') {
      size_t end = text.find("}@", at + 2);
      if (end == std::string::npos) {
        *error = "unclosed @{ in template";
        return false;
      }
      double v;
      if (!evaluate(text.substr(at + 2, end - at - 2), vars, &v, error)) return false;
      *out += formatNumber(v);
      i = end + 2;
      continue;
    }
    size_t end = text.find('@', at + 1);
    std::string name = end == std::string::npos ? "" : text.substr(at + 1, end - at - 1);
    bool isName = !name.empty();
    for (char c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) isName = false;
    if (!isName) {
      // A lone "@" (for example in text) stays as it is.
      *out += '@';
      // Skips just this character, so the next @ can still open a marker: in "a@b c@D@", "b c" is
      // no name, yet @D@ is filled.
      i = at + 1;
      continue;
    }
    auto it = vars.find(name);
    if (it == vars.end()) {
      *error = "unknown template variable @" + name + "@";
      return false;
    }
    *out += xml ? escapeXml(it->second) : it->second;
    // Continues after the marker in the template, so an @ inside an inserted value is not
    // expanded.
    i = end + 1;
  }
  return true;
}

}  // namespace content
