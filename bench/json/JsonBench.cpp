// Parsing and writing a 1 MB featured-games list with the kit's JSON classes, beside nlohmann::json and RapidJSON.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZVJsonParser.h"
#include "ZVJsonWriter.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"

namespace {

// About 1 MB of list entries shaped like the featured-games server's, all values texts as it sends them.
const std::string& featuredGamesText() {
  // Built once, on the first call, and then shared. Every benchmark here asks for it before its
  // timed loop, so neither the building nor the size differs between the libraries compared.
  static const std::string text = [] {
    std::string out = "{\"FeaturedGames\":[";
    // The size is tested before an entry is added, so the text ends slightly over 1 MiB: the last
    // entry starts below the limit and is kept whole.
    for (int i = 0; out.size() < (1u << 20); ++i) {
      if (i) out += ",";
      std::string n = std::to_string(i);
      // The entry makes parsers do more than copy: NameZh carries raw UTF-8 bytes, IconUrl has
      // slashes escaped as \/, and Description has escaped quotes and an escaped newline.
      out += "{\"AppID\":\"com.zorvikstudio.game" + n + "\",\"BundleID\":\"com.zorvikstudio.game" + n +
             "\",\"Name\":\"Puzzle Game " + n + "\",\"NameZh\":\"\xE6\xB8\xB8\xE6\x88\x8F " + n +
             "\",\"IconVersion\":\"" + std::to_string(1 + i % 4) +
             "\",\"IconUrl\":\"http:\\/\\/featured.example.com\\/icons\\/" + n +
             ".png\",\"AppUrl\":\"https://play.example.com/store/apps/details?id=com.zorvikstudio.game" + n +
             "\",\"Price\":\"" + std::to_string(i % 30) + ".5\",\"UrlScheme\":\"zvgame" + n +
             "://\",\"PublisherID\":\"pub-" + std::to_string(1000 + i % 7) + "\",\"AppType\":\"" +
             std::to_string(i % 2) + "\",\"Description\":\"A \\\"quick\\\" puzzle,\\n line two " + n + "\"}";
    }
    out += "]}";
    return out;
  }();
  return text;
}

// With --benchmark_repetitions, the fastest and slowest repetition beside the mean and median.
void withMinMax(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void BM_ZVJsonParse(benchmark::State& state) {
  const std::string& text = featuredGamesText();
  // One parser serves all iterations, so its construction stays out of the measured time.
  auto* parser = new zorviks::ZVJsonParser();
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser->objectWithString(text.c_str()));
    // Without a drain in each pass, autoreleased objects would pile up for the whole run. It also
    // puts their cleanup inside the measured time, as the destructors do for the other two
    // libraries.
    engine::AutoreleasePool::current().drain();
  }
  parser->release();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ZVJsonParse)->Apply(withMinMax);

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = featuredGamesText();
  for (auto _ : state) {
    // The value is declared inside the loop, so freeing the tree is timed together with building
    // it.
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse)->Apply(withMinMax);

// RapidJSON's DOM with its default pool allocator, parsing from the zero-terminated text as ours does.
void BM_RapidJsonParse(benchmark::State& state) {
  const std::string& text = featuredGamesText();
  for (auto _ : state) {
    // A new document for each pass starts with an empty pool; reusing one would let memory grow
    // across iterations.
    rapidjson::Document document;
    document.Parse(text.c_str());
    if (document.HasParseError()) state.SkipWithError("RapidJSON rejected the document");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonParse)->Apply(withMinMax);

void BM_ZVJsonWrite(benchmark::State& state) {
  auto* parser = new zorviks::ZVJsonParser();
  engine::RefObject* tree = parser->objectWithString(featuredGamesText().c_str());
  // The tree must outlive the drains in the loop below, so this benchmark holds its own reference
  // until the loop is done.
  tree->retain();
  auto* writer = new zorviks::ZVJsonWriter();
  size_t bytes = 0;
  for (auto _ : state) {
    engine::RefString* out = writer->stringWithObject(tree);
    // The length is read before the drain, which may free the string. A null result counts as 0
    // bytes.
    bytes = out ? out->length() : 0;
    engine::AutoreleasePool::current().drain();
  }
  tree->release();
  writer->release();
  parser->release();
  engine::AutoreleasePool::current().drain();
  // Throughput is counted in bytes written, not in bytes of the source text; the same tree is
  // written in every pass, so the last length stands for them all.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ZVJsonWrite)->Apply(withMinMax);

void BM_NlohmannWrite(benchmark::State& state) {
  nlohmann::json j = nlohmann::json::parse(featuredGamesText());
  size_t bytes = 0;
  for (auto _ : state) {
    // Called without an indent, dump() writes compact text, which keeps it comparable with
    // RapidJSON's plain Writer.
    std::string out = j.dump();
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NlohmannWrite)->Apply(withMinMax);

void BM_RapidJsonWrite(benchmark::State& state) {
  rapidjson::Document document;
  document.Parse(featuredGamesText().c_str());
  size_t bytes = 0;
  for (auto _ : state) {
    // Buffer and writer are made anew for each pass, so growing the output is timed here as it is
    // for the string from dump().
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    // Accept walks the document and hands each value to the writer as an event, which appends it
    // to the buffer.
    document.Accept(writer);
    bytes = out.GetSize();
    benchmark::DoNotOptimize(out.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RapidJsonWrite)->Apply(withMinMax);

}  // namespace

BENCHMARK_MAIN();
