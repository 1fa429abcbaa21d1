// Fuzz target: any list text through the featured-games reader, then each unit's icon file name
// and a keyed-coding round trip of every unit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ZVAdKitHost.h"
#include "ZVAdRequestManager.h"
#include "ZVAdUnit.h"
#include "ZVCoder.h"
#include "ZVJSON.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/RefArray.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

using namespace zorviks;

namespace {

bool sameText(engine::RefString* a, engine::RefString* b) {
  if (!a || !b) return a == b;
  return a->getString() == b->getString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  ZVAdKitHost::Services s;
  // Some ids count as installed, so that the dropping path runs too.
  s.isInstalledApp = [](const char* id) { return id[0] == 'i'; };
  s.kitFolderPath = [] { return std::string("/kit"); };
  ZVAdKitHost::setServices(s);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  engine::RefArray* units = ZVAdRequestManager::unitsFromList(reinterpret_cast<const char*>(data), size, &error);
  if (!units && error != "Parser Failed") abort();
  if (units) {
    for (engine::RefObject* o : *units) {
      auto* u = dynamic_cast<ZVAdUnit*>(o);
      if (!u || !u->getAppID() || u->getAppID()->empty()) abort();
      if (u->getAppID()->getString() == ZVAdRequestManager::kOwnAppID || u->isInstalled()) abort();
      if (!(u->getPrice() >= 0 && u->getPrice() <= ZVAdUnit::kMaxPrice) || u->getPoints() != 2 * u->getPrice()) abort();
      // A file name is either empty or one plain file directly in the kit's folder.
      const std::string file = u->getIconFile()->getString();
      if (!file.empty()) {
        if (file.compare(0, 5, "/kit/") != 0 || file.find('/', 5) != std::string::npos || file[5] == '.') abort();
        if (!ZVAdUnit::isSafeAppID(u->getAppID())) abort();
      }
      // Through the JSON text, as in the kit's archive file (numbers are written with six decimals).
      ZVCoder* coder = ZVCoder::create();
      u->encodeWithCoder(coder);
      ZVJSON* json = ZVJSON::create();
      engine::RefString* text = json->stringWithObject(ZVCoder::getEncodeDictionary(coder->getEncodeDic()));
      auto* parsed = text ? dynamic_cast<engine::RefDictionary*>(json->objectWithString(text->getCString())) : nullptr;
      if (!parsed) abort();
      ZVAdUnit* back = ZVAdUnit::create();
      back->initWithCoder(ZVCoder::create(ZVCoder::getDecodeDictionary(parsed)));
      if (!sameText(u->getAppID(), back->getAppID()) || !sameText(u->getAppUrl(), back->getAppUrl()) ||
          !sameText(u->getAppNameEn(), back->getAppNameEn()) || u->getIconVersion() != back->getIconVersion() ||
          std::fabs(u->getPrice() - back->getPrice()) > 1e-5f || u->getAppType() != back->getAppType())
        abort();
    }
  }
  engine::AutoreleasePool::current().drain();
  return 0;
}
