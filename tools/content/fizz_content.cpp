// The content tool: builds one manifest output for one profile, checks the content, writes contact sheets.
//   fizz_content build   --manifest M --resources R --work W --profile P --output NAME [--depfile D]
//                        [--texts DIR]   (the game's sources, for font subsets)
//   fizz_content check   --manifest M --resources R --classes DIR [--stamp S]
//   fizz_content preview --manifest M --resources R --work W --profile P --output NAME --out FILE.png
//   fizz_content contact --manifest M --resources R --work W --out DIR
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "ContactSheet.h"
#include "ContentBuilder.h"
#include "ContentChecker.h"
#include "Manifest.h"
#include "resources/PvrCcz.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "fizz_content: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage: fizz_content build|check|contact --option value ...");
  std::string cmd = argv[1];
  std::map<std::string, std::string> opt;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strncmp(argv[i], "--", 2) != 0) return fail(std::string("unexpected argument ") + argv[i]);
    opt[argv[i] + 2] = argv[i + 1];
  }
  content::Manifest manifest;
  std::string error;
  if (!manifest.load(opt["manifest"], &error)) return fail(error);
  const std::string resources = opt["resources"];
  if (resources.empty()) return fail("--resources is needed");
  const content::TextureKeyConfig texture = content::TextureKeyConfig::builtIn();
  // Reading enciphered textures back (check, contact sheet) needs the same key.
  if (texture.enciphered) engine::PvrCcz::setKey(texture.key);

  if (cmd == "build") {
    content::BuildOptions o;
    o.resourcesDir = resources;
    o.workDir = opt["work"].empty() ? "/tmp" : opt["work"];
    mkdir(o.workDir.c_str(), 0755);
    o.texture = texture;
    o.textsDir = opt["texts"];
    size_t profile = manifest.profiles().size();
    for (size_t i = 0; i < manifest.profiles().size(); ++i)
      if (manifest.profiles()[i].folder == opt["profile"]) profile = i;
    if (profile == manifest.profiles().size()) return fail("unknown profile " + opt["profile"]);
    const content::Output* out = manifest.find(opt["output"]);
    if (!out) return fail("no output named " + opt["output"] + " in the manifest");
    content::ContentBuilder builder(manifest, o);
    std::vector<std::string> deps = {opt["manifest"]};
    if (!builder.build(*out, profile, &deps, &error)) return fail(error);
    if (!opt["depfile"].empty() &&
        !content::ContentBuilder::writeDepfile(opt["depfile"], builder.outputPath(*out, profile), deps))
      return fail("cannot write " + opt["depfile"]);
    return 0;
  }
  if (cmd == "check") {
    content::ContentChecker checker(manifest);
    auto problems = checker.checkResources(resources);
    if (!opt["classes"].empty())
      for (auto& p : checker.checkSources(opt["classes"])) problems.push_back("not in the manifest: " + p);
    for (auto& p : problems) std::fprintf(stderr, "fizz_content: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    if (!opt["stamp"].empty()) std::ofstream(opt["stamp"]) << "ok\n";
    return 0;
  }
  if (cmd == "preview") {
    // One frame or picture as a PNG, for looking at art while drawing it.
    content::BuildOptions o;
    o.resourcesDir = resources;
    o.workDir = opt["work"].empty() ? "/tmp" : opt["work"];
    size_t profile = manifest.profiles().size();
    for (size_t i = 0; i < manifest.profiles().size(); ++i)
      if (manifest.profiles()[i].folder == opt["profile"]) profile = i;
    if (profile == manifest.profiles().size()) return fail("unknown profile " + opt["profile"]);
    for (auto& out : manifest.outputs())
      for (auto& f : out.frames)
        if (f.name == opt["output"]) {
          content::ContentBuilder builder(manifest, o);
          content::Bitmap b;
          std::vector<std::string> deps;
          content::TextureKeyConfig plain;
          if (!builder.renderPicture(f, profile, &b, &deps, &error) ||
              !content::ContentBuilder::writePicture(b, opt["out"], plain, &error))
            return fail(error);
          return 0;
        }
    return fail("no frame or picture named " + opt["output"]);
  }
  if (cmd == "contact") {
    std::string work = opt["work"].empty() ? "/tmp" : opt["work"];
    mkdir(work.c_str(), 0755);
    for (size_t p = 0; p < manifest.profiles().size(); ++p)
      if (!content::ContactSheet::write(manifest, p, resources, work, opt["out"], &error)) return fail(error);
    return 0;
  }
  return fail("unknown command " + cmd);
}
