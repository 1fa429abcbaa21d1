// Rendering text labels: the score that changes with every clear (the faces warm, its digits drawn
// before), the stage texts in Chinese bold oblique, and a wrapped Chinese paragraph in its box, each a
// whole label's picture as Label makes it; warm (faces open) and cold. Run from the build folder (the fonts are read
// from Resources/).
#include <benchmark/benchmark.h>

#include <string>

#include "base/AutoreleasePool.h"
#include "nodes/TextRasterizer.h"
#include "resources/FileUtils.h"

using namespace engine;

namespace {

struct Text {
  const char* name;
  const char* text;
  const char* font;
  int size;
  int boxWidth;
};

const Text kTexts[] = {
    {"score", "Score 123450", "Arial", 30, 0},
    {"stage_zh", "\xE7\xAC\xAC 12 \xE5\x85\xB3 ", "Helvetica-BoldOblique", 60, 0},
    {"target_zh",
     "\xE6\x9C\xAC\xE5\x85\xB3\xE7\x9B\xAE\xE6\xA0\x87\xE5\x88\x86\xE6\x95\xB0\xE4\xB8\xBA 3980000 \xE5\x88\x86 ",
     "Helvetica-BoldOblique", 40, 0},
    {"question_zh",
     "\xE6\x9C\xAA\xE8\xBE\xBE\xE5\x88\xB0\xE8\xBF\x87\xE5\x85\xB3\xE5\x88\x86\xE6\x95\xB0\xEF\xBC\x8C\xE9\x97\xAF"
     "\xE5\x85\xB3\xE5\xA4\xB1\xE8\xB4\xA5\xE3\x80\x82\xE6\x98\xAF\xE5\x90\xA6\xE6\x84\xBF\xE6\x84\x8F\xE8\x8A\xB1"
     "5\xE4\xB8\xAA\xE9\xAD\x94\xE6\xB3\x95\xE9\xB1\xBC\xE7\xBB\xA7\xE7\xBB\xAD\xE6\x8E\xA5\xE5\x85\xB3\xE6\x8C\x91"
     "\xE6\x88\x98?",
     "Normal/x.ttf", 26, 260},
};

// The benchmark's text, with the fonts found as the game finds them.
const Text& textOf(benchmark::State& state) {
  FileUtils::shared().setResourceRoot("Resources");
  TextRasterizer::shared().setFontFileAlias("Normal/x.ttf", "Fonts/wqy-microhei.ttc");
  const Text& t = kTexts[state.range(0)];
  state.SetLabel(t.name);
  return t;
}

// The whole label's picture, as Label asks for it.
Image* render(const Text& t) {
  return TextRasterizer::shared().render(t.text, t.font, t.size, t.boxWidth, 0, TextHAlignment::Center,
                                         TextVAlignment::Top);
}

void BM_RenderLabel(benchmark::State& state) {
  const Text& t = textOf(state);
  // The first picture opens the faces; the game's scenes do that once.
  if (!render(t)) {
    state.SkipWithError("no font");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(render(t));
    AutoreleasePool::current().drain();
  }
}
BENCHMARK(BM_RenderLabel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same labels the first time: every face opened and every glyph drawn anew.
void BM_RenderLabelCold(benchmark::State& state) {
  const Text& t = textOf(state);
  for (auto _ : state) {
    TextRasterizer::shared().closeFonts();
    benchmark::DoNotOptimize(render(t));
    AutoreleasePool::current().drain();
  }
}
BENCHMARK(BM_RenderLabelCold)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
