// An error record of the kit: a code, a domain and optional details by key.
#pragma once
#include <string>

#include "base/RefObject.h"

namespace engine {
class RefDictionary;
}

namespace zorviks {

extern const char* const ZVJsonErrorDomain;
extern const char* const ZVErrorDomainDefault;
extern const char* const ZVLocalizedDescriptionKey;
extern const char* const ZVLocalizedFailureReasonErrorKey;

class ZVError : public engine::RefObject {
 public:
  ZVError() = default;
  ~ZVError() override;

  // Code 0, the default domain, no details.
  static ZVError* create();
  // Copies the domain (null gives the default domain) and retains the details.
  static ZVError* create(const char* domain, int code, engine::RefDictionary* userInfo);

  int code() const { return code_; }
  const char* domain() const { return domain_.c_str(); }
  engine::RefDictionary* userInfo() const { return userInfo_; }
  // The text under the description or failure-reason key when it is a string, else null.
  const char* localizedDescription() const;
  const char* localizedFailureReason() const;

 private:
  const char* textForKey(const char* key) const;

  int code_ = 0;
  std::string domain_ = ZVErrorDomainDefault;
  engine::RefDictionary* userInfo_ = nullptr;
};

}  // namespace zorviks
