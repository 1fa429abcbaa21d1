// libcurl through dlopen: CurlAbi gives the types and constants at build time, the functions are
// looked up by name when the first request is sent, each one checked.
#include "services/native/CurlTransport.h"

#include <dlfcn.h>

#include "base/Log.h"
#include "services/HttpTransfer.h"
#include "services/native/CurlAbi.h"

namespace engine {

using namespace curl_abi;

struct CurlTransport::Api {
  GlobalInit global_init = nullptr;
  EasyInit easy_init = nullptr;
  EasySetopt easy_setopt = nullptr;
  EasyPerform easy_perform = nullptr;
  EasyGetinfo easy_getinfo = nullptr;
  EasyCleanup easy_cleanup = nullptr;
  EasyStrerror easy_strerror = nullptr;
};

namespace {

// One load and one global initialisation at a time in the process, whatever the number of clients.
std::mutex& loadMutex() {
  static std::mutex mutex;
  return mutex;
}

struct Transfer {
  std::vector<unsigned char>* body;
  size_t maxBytes;
  bool overflow;
  const HttpTransfer* transfer;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->maxBytes) {
    t->overflow = true;
    return 0;  // makes curl abort with a write error
  }
  t->body->insert(t->body->end(), data, data + n);
  return n;
}

int progress(void* user, Offset, Offset, Offset, Offset) {
  auto* t = static_cast<Transfer*>(user);
  return t->transfer->cancelled() ? 1 : 0;
}

template <typename F>
bool lookUp(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(dlsym(library, name));
  if (!*out) logError("HttpClient: libcurl lacks %s; HTTP transfers are off", name);
  return *out != nullptr;
}

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::createForPlatform() {
  return std::make_unique<CurlTransport>();
}

std::vector<std::string> CurlTransport::defaultLibraryNames() {
  return {"libcurl.so.4", "libcurl.so"};
}

CurlTransport::CurlTransport(std::vector<std::string> libraryNames) : libraryNames_(std::move(libraryNames)) {}

// The worker stops before the functions it calls go. The library stays loaded: its threads or exit
// handlers may still run code from it.
CurlTransport::~CurlTransport() {
  stop();
}

const CurlTransport::Api* CurlTransport::api() {
  std::call_once(loadOnce_, [this] {
    std::lock_guard<std::mutex> lock(loadMutex());
    void* library = nullptr;
    std::string reasons;
    for (const std::string& name : libraryNames_) {
      library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library) break;
      const char* reason = dlerror();
      reasons += (reasons.empty() ? "" : "; ") + std::string(reason ? reason : name);
    }
    if (!library) {
      logError("HttpClient: cannot load libcurl (%s); HTTP transfers are off", reasons.c_str());
      return;
    }
    auto api = std::make_unique<Api>();
    bool complete = lookUp(library, "curl_global_init", &api->global_init) &&
                    lookUp(library, "curl_easy_init", &api->easy_init) &&
                    lookUp(library, "curl_easy_setopt", &api->easy_setopt) &&
                    lookUp(library, "curl_easy_perform", &api->easy_perform) &&
                    lookUp(library, "curl_easy_getinfo", &api->easy_getinfo) &&
                    lookUp(library, "curl_easy_cleanup", &api->easy_cleanup) &&
                    lookUp(library, "curl_easy_strerror", &api->easy_strerror);
    if (!complete) {
      dlclose(library);
      return;
    }
    if (api->global_init(kGlobalDefault) != kOk) {
      logError("HttpClient: libcurl would not initialise; HTTP transfers are off");
      return;
    }
    api_ = std::move(api);
  });
  return api_.get();
}

// On the main thread, as libcurl's global initialisation (and OpenSSL's under it) expects.
void CurlTransport::prepare() {
  api();
}

HttpTransferResult CurlTransport::perform(const HttpTransfer& transfer) {
  HttpTransferResult result;
  const Api* curl = api();
  if (!curl) {
    result.error = "HTTP library not available";
    return result;
  }
  Handle* handle = curl->easy_init();
  if (!handle) {
    result.error = "cannot start a transfer";
    return result;
  }
  const HttpTransferOptions& options = transfer.options();
  Transfer state{&result.body, options.maxBodyBytes, false, &transfer};
  char errorText[kErrorSize] = {0};
  curl->easy_setopt(handle, kUrl, transfer.url().c_str());
  curl->easy_setopt(handle, kHttpGet, 1L);
  curl->easy_setopt(handle, kNoSignal, 1L);
  // Only http and https, redirects included: a library that cannot be told so is not used. The names
  // are what libcurl 7.85 and later take; older ones know only the (since deprecated) bit masks.
  bool restricted = curl->easy_setopt(handle, kProtocolsStr, "http,https") == kOk &&
                    curl->easy_setopt(handle, kRedirProtocolsStr, "http,https") == kOk;
  if (!restricted)
    restricted = curl->easy_setopt(handle, kProtocols, kProtoHttp | kProtoHttps) == kOk &&
                 curl->easy_setopt(handle, kRedirProtocols, kProtoHttp | kProtoHttps) == kOk;
  if (!restricted) {
    curl->easy_cleanup(handle);
    result.error = "HTTP library too old";
    return result;
  }
  curl->easy_setopt(handle, kFollowLocation, 1L);
  curl->easy_setopt(handle, kMaxRedirs, 3L);
  curl->easy_setopt(handle, kConnectTimeout, options.connectTimeout);
  curl->easy_setopt(handle, kTimeout, options.totalTimeout);
  curl->easy_setopt(handle, kMaxFileSizeLarge, static_cast<Offset>(state.maxBytes));
  curl->easy_setopt(handle, kWriteFunction, static_cast<WriteCallback>(writeBody));
  curl->easy_setopt(handle, kWriteData, &state);
  curl->easy_setopt(handle, kNoProgress, 0L);
  curl->easy_setopt(handle, kXferInfoFunction, static_cast<XferInfoCallback>(progress));
  curl->easy_setopt(handle, kXferInfoData, &state);
  curl->easy_setopt(handle, kErrorBuffer, errorText);

  Code code = curl->easy_perform(handle);
  curl->easy_getinfo(handle, kResponseCode, &result.statusCode);
  curl->easy_cleanup(handle);

  // The status and size rules are the client's; only how the exchange broke off is said here.
  if (state.overflow || code == kFileSizeExceeded)
    result.error = "body too large";
  else if (code == kAbortedByCallback)
    result.error = "cancelled";
  else if (code != kOk)
    result.error = errorText[0] ? errorText : curl->easy_strerror(code);
  return result;
}

}  // namespace engine
