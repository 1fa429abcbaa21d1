// Reads the content manifest and the shared palette.
#include "Manifest.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "WholeFile.h"

namespace content {
namespace {

// Splits at blanks; key="a b" keeps its blanks (the quotes are dropped).
bool tokenize(const std::string& line, std::vector<std::string>* out) {
  std::string cur;
  // any records that a token has begun, so "" yields an empty token while a run of blanks yields
  // none.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      // A carriage return counts as a blank, so lines ending in CR LF read the same.
      if (any) out->push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (quoted) return false;
  if (any) out->push_back(cur);
  return true;
}

// The whole text must be a finite number: "12px", "inf" and "nan" fail. Empty text is refused
// first because strtod would stop at its end and pass it as 0. *v may be overwritten even on
// failure.
bool parseNumber(const std::string& s, double* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  *v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(*v);
}

// Splits at the first 'x': "48x32.5" gives 48 and 32.5, while "1x2x3" fails because "2x3" is no
// number. Both sides must be above 0 and at most 8192.
bool parseSize(const std::string& s, double* w, double* h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && *w > 0 && *h > 0 && *w <= 8192 &&
         *h <= 8192;
}

// Empty pieces are kept, so "1,,2" has three parts and "" has one. parseNumberList relies on this
// to refuse a list with a gap.
std::vector<std::string> splitComma(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Needs exactly count positive numbers. On failure out may hold the values read so far.
bool parseNumberList(const std::string& s, size_t count, std::vector<double>* out) {
  auto parts = splitComma(s);
  if (parts.size() != count) return false;
  out->clear();
  for (auto& p : parts) {
    double v;
    if (!parseNumber(p, &v) || v <= 0) return false;
    out->push_back(v);
  }
  return true;
}

// Accepts names that stay below the folder they are joined to: not empty, not absolute, without a
// ".." component, control characters or backslashes.
bool safeRelative(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  // No ".." component ("Store/PriceNumber/..png", the frame of the character ".", is fine).
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    // Compares one whole component. For "a/../b" the second pass has start 2 and slash 4, so
    // exactly ".." is compared and refused.
    if (name.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\') return false;
  return true;
}

}  // namespace

bool Manifest::loadPalette(const std::string& path, std::string* error) {
  std::string text;
  if (!readWholeFile(path, &text)) {
    *error = path + ": cannot read the palette";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::vector<std::string> t;
    // Only the first token can mark a comment, so the '#' of a colour in second place does not
    // hide the line.
    if (!tokenize(line, &t) || t.empty() || t[0][0] == '#') continue;
    if (t.size() != 2 || t[1].size() != 7 || t[1][0] != '#') {
      *error = path + ":" + std::to_string(n) + ": expected \"name #rrggbb\"";
      return false;
    }
    // A name given again takes its latest colour.
    palette_[t[0]] = t[1];
  }
  return true;
}

bool Manifest::load(const std::string& path, std::string* error) {
  std::string text;
  if (!readWholeFile(path, &text)) {
    *error = path + ": cannot read the manifest";
    return false;
  }
  size_t slash = path.rfind('/');
  // Set before parsing, because palette lines are resolved against it. "content/manifest.txt"
  // gives "content", a bare "manifest.txt" gives ".".
  baseDir_ = slash == std::string::npos ? "." : path.substr(0, slash);
  return parse(text, path, error);
}

// Reads line by line, splitting each into positional values and options, and dispatches on the
// first word. Checks that need the complete list of outputs follow the loop. On failure the
// outputs read so far remain in the object.
bool Manifest::parse(const std::string& text, const std::string& fileName, std::string* error) {
  profiles_.clear();
  outputs_.clear();
  std::istringstream in(text);
  std::string line;
  int n = 0;
  // n is captured by reference, so the checks after the loop set it to the line they blame.
  // Returning false lets callers return the call itself.
  auto fail = [&](const std::string& why) {
    *error = fileName + ":" + std::to_string(n) + ": " + why;
    return false;
  };
  // The sheet that frame lines add to. It points into outputs_, where an append may move the
  // elements, so every append either sets it anew or clears it. Profile, palette and alias lines
  // leave it open.
  Output* sheet = nullptr;
  while (std::getline(in, line)) {
    ++n;
    std::vector<std::string> t;
    if (!tokenize(line, &t)) return fail("unclosed quote");
    if (t.empty() || t[0][0] == '#') continue;
    const std::string& cmd = t[0];
    // Trailing key=value options, shared by every kind of line.
    std::map<std::string, std::string> opts;
    // Index of the first option, or t.size() while there is none. In "frame a.png a.svg 48x32
    // scale=1,2" it becomes 4, so args holds tokens 1 to 3.
    size_t positional = t.size();
    for (size_t i = 1; i < t.size(); ++i) {
      size_t eq = t[i].find('=');
      // Splits at the first '=', so a value may contain more of them. A token that starts with '='
      // has no key and counts as positional.
      if (eq != std::string::npos && eq > 0) {
        if (positional == t.size()) positional = i;
        opts[t[i].substr(0, eq)] = t[i].substr(eq + 1);
      } else if (positional != t.size()) {
        return fail("positional value after options: " + t[i]);
      }
    }
    std::vector<std::string> args(t.begin() + 1, t.begin() + positional);
    if (cmd == "profile") {
      double f;
      if (args.size() != 2 || !parseNumber(args[1], &f) || f <= 0) return fail("expected: profile FOLDER FACTOR");
      if (!safeRelative(args[0])) return fail("bad folder name");
      profiles_.push_back({args[0], f});
      continue;
    }
    if (cmd == "palette") {
      if (args.size() != 1 || !safeRelative(args[0])) return fail("expected: palette FILE");
      paletteFile_ = args[0];
      if (!loadPalette(baseDir_ + "/" + args[0], error)) return false;
      continue;
    }
    // The per-profile lists below are measured against the profiles read so far, so at least one
    // must be known.
    if (profiles_.empty()) return fail("profiles must come first");
    if (cmd == "alias") {
      if (args.size() != 2 || !safeRelative(args[0]) || !safeRelative(args[1]))
        return fail("expected: alias NAME FILE");
      aliases_[args[0]] = args[1];
      continue;
    }
    // Sorts the options into scale, factors and px; any other key becomes a template variable. It
    // reads opts by reference and so sees the merged set that a frame line prepares.
    auto readPictureOptions = [&](Picture& p) -> bool {
      for (auto& [k, v] : opts) {
        if (k == "scale") {
          if (!parseNumberList(v, profiles_.size(), &p.scale))
            return fail("scale needs one positive number per profile");
        } else if (k == "factors") {
          if (!parseNumberList(v, profiles_.size(), &p.factors))
            return fail("factors needs one positive number per profile");
        } else if (k == "px") {
          auto parts = splitComma(v);
          if (parts.size() != profiles_.size()) return fail("px needs one WxH per profile");
          p.pixels.clear();
          for (auto& s : parts) {
            double w, h;
            if (!parseSize(s, &w, &h)) return fail("bad pixel size " + s);
            p.pixels.push_back({int(w), int(h)});
          }
        } else {
          p.vars[k] = v;
        }
      }
      return true;
    };
    if (cmd == "sheet") {
      if (args.size() != 2 || !safeRelative(args[0]) || !safeRelative(args[1]))
        return fail("expected: sheet NAME.plist TEXTURE");
      Output o;
      o.kind = OutputKind::Sheet;
      o.name = args[0];
      o.texture = args[1];
      o.vars = opts;
      o.line = n;
      outputs_.push_back(o);
      // Taken after the append, so it addresses the stored copy and not the local o.
      sheet = &outputs_.back();
      continue;
    }
    if (cmd == "frame" || cmd == "picture") {
      if (args.size() != 3) return fail("expected: " + cmd + " NAME TEMPLATE WxH [key=value...]");
      if (cmd == "frame" && !sheet) return fail("frame outside a sheet");
      Picture p;
      p.name = args[0];
      p.templ = args[1];
      p.line = n;
      if (!safeRelative(p.name) || !safeRelative(p.templ)) return fail("bad name");
      if (!parseSize(args[2], &p.width, &p.height)) return fail("bad size " + args[2]);
      if (cmd == "frame") {
        // Sheet-wide options first, the frame's own on top.
        auto own = opts;
        // With B=red scale=1,2 on the sheet and B=blue on the frame, the frame gets B=blue and
        // scale=1,2.
        opts = sheet->vars;
        for (auto& kv : own) opts[kv.first] = kv.second;
        if (!readPictureOptions(p)) return false;
        // Frame names are keys in the sheet's property list, so a second one would replace the
        // first.
        for (auto& f : sheet->frames)
          if (f.name == p.name) return fail("frame listed twice: " + p.name);
        sheet->frames.push_back(p);
      } else {
        if (!readPictureOptions(p)) return false;
        Output o;
        o.kind = OutputKind::Picture;
        o.name = p.name;
        o.line = n;
        // The picture is stored as the output's only frame, which is where ContentBuilder::build
        // looks for it.
        o.frames.push_back(p);
        outputs_.push_back(o);
        // Ends the open sheet: a later frame line is then refused instead of using a pointer the
        // append may have invalidated.
        sheet = nullptr;
      }
      continue;
    }
    Output o;
    o.line = n;
    o.vars = opts;
    if (cmd == "particle") {
      if (args.size() != 3) return fail("expected: particle NAME.plist TEMPLATE TEXTURE");
      o.kind = OutputKind::Particle;
      o.name = args[0];
      o.source = args[1];
      o.texture = args[2];
    } else if (cmd == "copy" || cmd == "shared") {
      if (args.size() != 2) return fail("expected: " + cmd + " NAME SOURCE");
      o.kind = cmd == "copy" ? OutputKind::Copy : OutputKind::Shared;
      o.name = args[0];
      o.source = args[1];
    } else if (cmd == "subset") {
      if (args.size() != 2) return fail("expected: subset NAME FONTFILE");
      o.kind = OutputKind::Subset;
      o.name = args[0];
      o.source = args[1];
    } else if (cmd == "sound") {
      if (args.size() != 1) return fail("expected: sound NAME");
      o.kind = OutputKind::Sound;
      o.name = args[0];
    } else {
      return fail("unknown line kind: " + cmd);
    }
    if (!safeRelative(o.name)) return fail("bad name " + o.name);
    outputs_.push_back(o);
    sheet = nullptr;
  }
  if (profiles_.empty()) {
    n = 0;
    return fail("no profiles");
  }
  for (size_t i = 0; i < outputs_.size(); ++i)
    for (size_t j = i + 1; j < outputs_.size(); ++j)
      if (outputs_[i].name == outputs_[j].name) {
        // Blames the later of the two lines. Outputs of every kind share one set of names.
        n = outputs_[j].line;
        return fail("output listed twice: " + outputs_[j].name);
      }
  // Frames follow their sheet line, so an empty sheet can be told only once everything is read.
  for (auto& o : outputs_) {
    if (o.kind == OutputKind::Sheet && o.frames.empty()) {
      n = o.line;
      return fail("sheet without frames: " + o.name);
    }
  }
  return true;
}

// Returns null for an unknown name. The pointer leads into outputs_ and does not outlast another
// parse.
const Output* Manifest::find(const std::string& name) const {
  for (auto& o : outputs_)
    if (o.name == name) return &o;
  return nullptr;
}

// Covers sheets only; a single picture's name is an output name and comes from allFileNames.
std::vector<std::string> Manifest::allFrameNames() const {
  std::vector<std::string> v;
  for (auto& o : outputs_)
    if (o.kind == OutputKind::Sheet)
      for (auto& f : o.frames) v.push_back(f.name);
  return v;
}

// Sheets and particles also name a texture, so one used by two particles appears twice.
std::vector<std::string> Manifest::allFileNames() const {
  std::vector<std::string> v;
  for (auto& o : outputs_) {
    v.push_back(o.name);
    if (o.kind == OutputKind::Sheet || o.kind == OutputKind::Particle) v.push_back(o.texture);
  }
  return v;
}

// Explicit px sizes win. Otherwise the size is multiplied by the picture's factor, or the
// profile's if it has none, and divided by scale: 100x50 at factor 1.5 and scale 2 gives 75 and
// 37.5, rounded to 75x38. Each side is at least one pixel. The profile must be a valid index.
std::pair<int, int> Manifest::pixelSize(const Picture& p, size_t profile) const {
  if (!p.pixels.empty()) return p.pixels[profile];
  double f = p.factors.empty() ? profiles_[profile].factor : p.factors[profile];
  double s = p.scale.empty() ? 1.0 : p.scale[profile];
  int w = int(std::lround(p.width * f / s)), h = int(std::lround(p.height * f / s));
  return {w < 1 ? 1 : w, h < 1 ? 1 : h};
}

}  // namespace content
