// The content check.
#include "ContentChecker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"
#include "resources/Image.h"
#include "resources/PropertyList.h"

namespace content {
namespace {

// Compares the manifest with two things: the files a build produced, and the resource names that
// appear in the game's source code. checkResources walks the outputs of each profile and opens the
// sheets and their textures. checkSources reads source files, takes out their string literals,
// keeps those that look like resource names and asks covers about each. Neither stops at the first
// problem; both collect lines, and an empty list means nothing was found.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const char* const kExtensions[] = {".png", ".plist", ".pvr.ccz", ".jpg", ".wav", ".mp3", ".ttf"};

// "...Number/", "...NumberZh/" or "...NumberEn/", made of letters, digits, "_" and "/".
bool isDigitPrefix(const std::string& s) {
  // unsigned char matters: isalnum is undefined for the negative values a plain char can hold in
  // UTF-8 text.
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_' || c == '/')) return false;
  for (const char* tail : {"Number/", "NumberZh/", "NumberEn/"})
    if (endsWith(s, tail)) return true;
  return false;
}

void listSources(const std::string& dir, std::vector<std::string>* out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  // readdir gives names in no fixed order; sorting makes the file list, and what is built from it,
  // the same on each run.
  std::sort(names.begin(), names.end());
  for (auto& n : names) {
    std::string p = dir + "/" + n;
    struct stat st;
    // An entry that cannot be examined, such as a dangling link, is skipped.
    if (stat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      listSources(p, out);
    else if (endsWith(n, ".cpp") || endsWith(n, ".h"))
      out->push_back(p);
  }
}

}  // namespace

std::vector<std::string> ContentChecker::checkResources(const std::string& resourcesDir) const {
  std::vector<std::string> problems;
  for (size_t p = 0; p < m_.profiles().size(); ++p) {
    std::string folder = resourcesDir + "/" + m_.profiles()[p].folder + "/";
    for (auto& o : m_.outputs()) {
      bool shared = isSharedOutput(o.kind);
      // Shared outputs lie outside the profile folders, so they are checked once, with the first
      // profile.
      if (shared && p > 0) continue;
      std::string path = (shared ? resourcesDir + "/" : folder) + o.name;
      if (!exists(path)) {
        problems.push_back("missing " + path);
        // A missing file gives one line only; its contents are not examined further.
        continue;
      }
      if (o.kind == OutputKind::Particle && !exists(folder + o.texture))
        problems.push_back("missing " + folder + o.texture);
      if (o.kind != OutputKind::Sheet) continue;
      engine::RefDictionary* root = engine::PropertyList::dictionaryWithContentsOfFile(path);
      // The cast gives null for a value of another type as well as for an absent key, so both end
      // in the same message below.
      auto* frames = root ? dynamic_cast<engine::RefDictionary*>(root->objectForKey("frames")) : nullptr;
      auto* meta = root ? dynamic_cast<engine::RefDictionary*>(root->objectForKey("metadata")) : nullptr;
      if (!frames || !meta) {
        problems.push_back("not a sprite sheet: " + path);
        engine::AutoreleasePool::current().drain();
        continue;
      }
      // Works in one direction: frames the manifest lists must be in the sheet, but extra frames
      // in the sheet are not reported.
      for (auto& f : o.frames)
        if (!frames->objectForKey(f.name)) problems.push_back(path + ": no frame " + f.name);
      std::string texture = folder + o.texture;
      engine::Image* image = engine::Image::createWithFile(texture);
      // The stated size is compared as text, so it must be written exactly as in "{1024,512}",
      // without blanks, which is the form the sheet builder prints.
      const engine::RefString* size = meta->valueForKey("size");
      if (!image) {
        problems.push_back("texture cannot be read: " + texture);
      } else if (!size || size->getString() != "{" + std::to_string(image->getWidth()) + "," +
                                                   std::to_string(image->getHeight()) + "}") {
        problems.push_back(path + ": metadata size does not match " + texture);
      }
      // Must follow the last use of frames, size and image, which belong to the pool. Draining per
      // sheet keeps decoded textures from piling up.
      engine::AutoreleasePool::current().drain();
    }
  }
  return problems;
}

std::vector<std::string> ContentChecker::stringLiterals(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string::npos ? n : e + 2;
    } else if (c == '\'') {
      // Character literal: skip it so that '"' does not open a string.
      ++i;
      while (i < n && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == '"') {
      std::string lit;
      ++i;
      // A line end also closes the literal, so a stray quote spoils one line and not the rest of
      // the file.
      while (i < n && s[i] != '"' && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < n) {
          char e = s[i + 1];
          // \n and \t become control characters; for other escapes the character after the
          // backslash is kept, which turns \" into a plain quote without ending the literal.
          lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          i += 2;
        } else {
          lit += s[i++];
        }
      }
      ++i;
      out.push_back(lit);
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<std::string> ContentChecker::resourceNames(const std::vector<std::string>& literals) {
  std::vector<std::string> names;
  for (auto& l : literals) {
    // Texts with blanks are taken as prose, and a %s could stand for anything. Names with %d pass,
    // because covers can match them.
    if (l.empty() || l.find(' ') != std::string::npos || l.find("%s") != std::string::npos) continue;
    if (isDigitPrefix(l)) {
      names.push_back(l);
      continue;
    }
    for (const char* ext : kExtensions) {
      // A bare extension or suffix ("_Zh.png") is a piece of a name built at run time, not a name.
      if (endsWith(l, ext) && l.size() > std::string(ext).size() && l[0] != '_' && l[0] != '.') {
        names.push_back(l);
        // One matching extension is enough; going on could list the name twice.
        break;
      }
    }
  }
  return names;
}

bool ContentChecker::covers(const std::string& name) const {
  auto frames = m_.allFrameNames(), files = m_.allFileNames();
  std::set<std::string> all(frames.begin(), frames.end());
  all.insert(files.begin(), files.end());
  if (isDigitPrefix(name)) {
    // A digit label needs all ten pictures: "ANumber/" is covered only if "ANumber/0.png" to
    // "ANumber/9.png" are all there.
    for (char d = '0'; d <= '9'; ++d)
      if (!all.count(name + d + ".png")) return false;
    return true;
  }
  size_t pct = name.find("%d");
  if (pct != std::string::npos) {
    std::string head = name.substr(0, pct), tail = name.substr(pct + 2);
    // Only one placeholder is supported; a second percent sign makes the name count as not
    // covered.
    if (tail.find('%') != std::string::npos) return false;
    for (auto& a : all) {
      for (const std::string& prefix : {std::string(), std::string("Sound/")}) {
        std::string h = prefix + head;
        // The strict comparison leaves at least one character for the number. For "hit%d.wav",
        // "hit3.wav" has 8 characters against 3 + 4 and leaves "3", while "hit.wav" is refused.
        if (a.size() > h.size() + tail.size() && a.compare(0, h.size(), h) == 0 && endsWith(a, tail)) {
          std::string mid = a.substr(h.size(), a.size() - h.size() - tail.size());
          if (mid.find_first_not_of("0123456789") == std::string::npos) return true;
        }
      }
    }
    return false;
  }
  if (all.count(name) || all.count("Sound/" + name) || all.count("Fonts/" + name)) return true;
  // An alias counts only if its target is itself a frame or file; aliases of aliases are not
  // followed.
  auto alias = m_.aliases().find(name);
  return alias != m_.aliases().end() && all.count(alias->second);
}

std::vector<std::string> ContentChecker::sourceFiles(const std::string& dir) {
  std::vector<std::string> files;
  listSources(dir, &files);
  return files;
}

std::vector<std::string> ContentChecker::checkSources(const std::string& dir) const {
  std::vector<std::string> missing;
  const std::vector<std::string> files = sourceFiles(dir);
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    for (auto& name : resourceNames(stringLiterals(s.str())))
      if (!covers(name)) missing.push_back(f + ": " + name);
  }
  return missing;
}

}  // namespace content
