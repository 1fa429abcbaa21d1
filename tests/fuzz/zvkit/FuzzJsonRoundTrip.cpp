// Fuzz target: every text the parser accepts, written in both layouts, parses again to an equal tree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ZVJsonParser.h"
#include "ZVJsonWriter.h"
#include "base/AutoreleasePool.h"
#include "support/JsonTreeEqual.h"

// Parses the input up to its first zero byte and, when a tree comes back, writes it in each layout
// and parses that text with the same parser; a refused write or an unequal tree traps, which the
// fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto* parser = new zorviks::ZVJsonParser();
  auto* writer = new zorviks::ZVJsonWriter();
  engine::RefObject* first = parser->objectWithString(text.c_str());
  if (first) {
    for (bool human : {false, true}) {
      writer->setHumanReadable(human);
      engine::RefString* written = writer->stringWithObject(first);
      if (!written) {
        fprintf(stderr, "writer refused a parsed tree\n");
        __builtin_trap();
      }
      // The first tree is compared on both passes without being retained here, so the pool is
      // drained only after the loop.
      engine::RefObject* second = parser->objectWithString(written->getCString());
      if (!second || !zvtest::treeEqual(first, second)) {
        fprintf(stderr, "round trip changed the tree: %s\n", written->getCString());
        __builtin_trap();
      }
    }
  }
  writer->release();
  parser->release();
  engine::AutoreleasePool::current().drain();
  return 0;
}
