// The content manifest: every output file and sprite frame per profile, and how each is made.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace content {

struct Profile {
  std::string folder;  // "480800", ...
  double factor = 1;   // design points of this profile per point of the 480 x 800 layout
};

// One picture made from an SVG template.
struct Picture {
  std::string name;   // frame or file name, e.g. "Game/Cat1.png"
  std::string templ;  // SVG file under the content folder
  double width = 0;   // size in 480 x 800 layout points (also the template's W and H)
  double height = 0;
  std::vector<double> scale;    // per profile: the scale the game draws it at (pixels = size * factor / scale)
  std::vector<double> factors;  // per profile: replaces the profile factor (layouts fixed in pixels)
  std::vector<std::pair<int, int>> pixels;  // per profile: exact pixel size, when given
  std::map<std::string, std::string> vars;  // template variables
  int line = 0;
};

enum class OutputKind { Sheet, Picture, Particle, Copy, Shared, Subset, Sound };

// Written once under Resources/ rather than into every profile folder.
inline bool isSharedOutput(OutputKind kind) {
  return kind == OutputKind::Shared || kind == OutputKind::Subset || kind == OutputKind::Sound;
}

struct Output {
  OutputKind kind = OutputKind::Picture;
  std::string name;             // relative to the profile folder (Shared and Sound: to Resources/)
  std::string texture;          // sheets: texture file; particles: their texture file name
  std::string source;           // copies and subsets: the file read; particles: the parameters' template
  std::vector<Picture> frames;  // sheets: the frames; pictures: exactly one
  std::map<std::string, std::string> vars;
  int line = 0;
};

class Manifest {
 public:
  // False with a message naming the file and line when anything is malformed.
  bool load(const std::string& path, std::string* error);
  bool parse(const std::string& text, const std::string& fileName, std::string* error);

  const std::vector<Profile>& profiles() const { return profiles_; }
  const std::vector<Output>& outputs() const { return outputs_; }
  const std::map<std::string, std::string>& palette() const { return palette_; }
  const std::string& paletteFile() const { return paletteFile_; }
  // Names the code uses for a file stored under another name (the game resolves them at run time).
  const std::map<std::string, std::string>& aliases() const { return aliases_; }
  const Output* find(const std::string& name) const;
  // Every frame name of every sheet, and every file name (both per profile).
  std::vector<std::string> allFrameNames() const;
  std::vector<std::string> allFileNames() const;
  // Pixel size of a picture in a profile (at least 1 x 1).
  std::pair<int, int> pixelSize(const Picture& p, size_t profile) const;
  // The directory the manifest was read from; templates and the palette are relative to it.
  const std::string& baseDir() const { return baseDir_; }

  bool loadPalette(const std::string& path, std::string* error);

 private:
  std::vector<Profile> profiles_;
  std::vector<Output> outputs_;
  std::map<std::string, std::string> palette_;
  std::map<std::string, std::string> aliases_;
  std::string paletteFile_;
  std::string baseDir_ = ".";
};

}  // namespace content
