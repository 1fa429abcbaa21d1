// The bridge's transport in a browser: the page's JavaScript host object (window.fizzletHost), whose
// methods carry the same names as the Java host's static methods.
#pragma once
#include "HostTransport.h"

class WebHostTransport : public HostTransport {
 public:
  Outcome call(const char* method, const char* signature, const std::vector<std::string>& args,
               Result* result) override;
};
