// The one seam between the bridge and its host: JNI static methods of the host class on Android and the
// desktop (JniHostTransport), the page's JavaScript host in a browser. Calls are named by the host
// method and its JNI signature; the arguments are texts, or one array of texts for a "[Ljava/lang/String;".
#pragma once
#include <string>
#include <vector>

class HostTransport {
 public:
  enum class Outcome { Missing, Threw, Done };
  struct Result {
    bool flag = false;  // "Z" results
    int number = 0;     // "I" results
    std::string text;   // "Ljava/lang/String;" results; "" for a null answer
  };

  virtual ~HostTransport() = default;

  // The transport in use: the JNI one unless a host installed another (kept by the caller, who
  // keeps it for the process's life); null gives the JNI one back.
  static HostTransport& shared();
  static void setShared(HostTransport* transport);

  // Calls the host method on the main thread. Missing: the host has no such method (the caller's
  // default applies); Threw: it failed while running (logged); Done: `result` holds its answer.
  virtual Outcome call(const char* method, const char* signature, const std::vector<std::string>& args,
                       Result* result) = 0;
};
