// Fuzz target: any bytes as a property list; whatever reads must write, read back and write the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/RefDictionary.h"
#include "resources/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::PropertyList;
  engine::RefDictionary* read = PropertyList::dictionaryWithData(data, size);
  if (read) {
    std::string xml = PropertyList::toXml(read);
    // Empty means a value XML cannot carry (a control character from a character reference).
    if (!xml.empty()) {
      engine::RefDictionary* again =
          PropertyList::dictionaryWithData(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
      if (!again || PropertyList::toXml(again) != xml) {
        std::fprintf(stderr, "written property list does not read back the same:\n%s\n", xml.c_str());
        std::abort();
      }
    }
  }
  engine::AutoreleasePool::current().drain();
  return 0;
}
