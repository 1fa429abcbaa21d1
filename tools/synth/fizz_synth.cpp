// The sound tool: writes every effect as WAV and the background tune as MP3 (through lame) into one folder.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ProcessRunner.h"
#include "SoundRecipes.h"

int main(int argc, char** argv) {
  std::string out, lame = "lame";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out"))
      out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--lame"))
      lame = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: fizz_synth --out DIR [--lame PROGRAM]\n");
    return 2;
  }
  mkdir(out.c_str(), 0755);
  for (auto& name : synth::SoundRecipes::names()) {
    synth::Synth s;
    if (!synth::SoundRecipes::make(name, &s) || !s.writeWav(out + "/" + name)) {
      std::fprintf(stderr, "fizz_synth: cannot make %s\n", name.c_str());
      return 1;
    }
  }
  // Constant bit rate, no replay-gain analysis, no ID3 tag: the same samples give the same bytes.
  std::string wav = out + "/GameBG.wav", mp3 = out + "/GameBG.mp3", tmp = mp3 + ".tmp", error;
  bool ok = content::ProcessRunner::run(
      {lame, "--quiet", "-m", "m", "-b", "96", "-q", "2", "--noreplaygain", "--resample", "44.1", wav, tmp}, &error);
  std::remove(wav.c_str());
  if (!ok || std::rename(tmp.c_str(), mp3.c_str()) != 0) {
    std::remove(tmp.c_str());
    std::fprintf(stderr, "fizz_synth: cannot encode GameBG.mp3 (%s)\n", error.c_str());
    return 1;
  }
  return 0;
}
