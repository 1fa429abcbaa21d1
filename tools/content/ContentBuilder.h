// Makes one output of the manifest for one profile: a sheet, a picture, a particle definition or a copy.
#pragma once
#include <string>
#include <vector>

#include "Manifest.h"
#include "SvgRenderer.h"
#include "TextureKeyConfig.h"

namespace content {

struct BuildOptions {
  std::string resourcesDir;  // <build>/Resources
  std::string workDir;       // temporary files
  std::string textsDir;      // the game's sources, whose texts a font subset covers
  TextureKeyConfig texture;
};

class ContentBuilder {
 public:
  ContentBuilder(const Manifest& manifest, const BuildOptions& options) : m_(manifest), o_(options) {}

  // Writes the output under resourcesDir/<profile folder>/ (shared outputs under resourcesDir/).
  // Every file is written to a temporary name and renamed, and only after everything rendered, so
  // a failure leaves the previous files as they were. deps receives the source files read.
  bool build(const Output& output, size_t profile, std::vector<std::string>* deps, std::string* error);
  bool renderPicture(const Picture& p, size_t profile, Bitmap* out, std::vector<std::string>* deps, std::string* error);
  // The path an output is written to.
  std::string outputPath(const Output& output, size_t profile) const;

  static bool writePicture(const Bitmap& bitmap, const std::string& path, const TextureKeyConfig& texture,
                           std::string* error);
  static bool writeJpeg(const Bitmap& bitmap, const std::string& path, int quality, std::string* error);
  static bool writeDepfile(const std::string& path, const std::string& target, const std::vector<std::string>& deps);

 private:
  bool buildSheet(const Output& output, size_t profile, std::vector<std::string>* deps, std::string* error);
  bool buildParticle(const Output& output, size_t profile, std::vector<std::string>* deps, std::string* error);
  bool buildSubset(const Output& output, std::vector<std::string>* deps, std::string* error);
  bool copyFile(const std::string& from, const std::string& to, std::string* error);
  const Manifest& m_;
  BuildOptions o_;
};

}  // namespace content
