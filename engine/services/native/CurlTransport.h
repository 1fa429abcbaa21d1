// HTTP transfers through libcurl, which is loaded only when the first request is sent.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/native/BlockingHttpTransport.h"

namespace engine {

// libcurl brings in its TLS, Kerberos and LDAP libraries; loading it with the first request keeps
// them out of every start-up that fetches nothing. When it cannot be loaded (or lacks a function),
// the failure is logged once and every transfer fails with "HTTP library not available".
class CurlTransport : public BlockingHttpTransport {
 public:
  // The file names tried in turn; the default is the platform's libcurl.
  explicit CurlTransport(std::vector<std::string> libraryNames = defaultLibraryNames());
  ~CurlTransport() override;

  static std::vector<std::string> defaultLibraryNames();

  // Loads libcurl and runs its global initialisation, on the first call only.
  void prepare() override;

 protected:
  // One easy transfer on the worker; the progress callback aborts it once the transfer is cancelled.
  HttpTransferResult perform(const HttpTransfer& transfer) override;

 private:
  struct Api;
  // The functions, loaded on the first call; null when libcurl is not usable.
  const Api* api();

  std::vector<std::string> libraryNames_;
  std::once_flag loadOnce_;
  std::unique_ptr<Api> api_;
};

}  // namespace engine
