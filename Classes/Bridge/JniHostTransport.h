// The bridge's transport on a JVM: static methods of com/zorvikstudio/fizzlet/Fizzlet through JniHelper.
#pragma once
#include "HostTransport.h"

class JniHostTransport : public HostTransport {
 public:
  Outcome call(const char* method, const char* signature, const std::vector<std::string>& args,
               Result* result) override;
};
