// libcurl through dlopen: its header gives the types and constants at build time, the functions are
// looked up by name when the first request is sent, each one checked.
#include "services/CurlTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include "base/Log.h"
#include "services/HttpRequest.h"

namespace engine {

// Carries out blocking HTTP GETs through a libcurl opened at run time. perform() gets its function
// table from api(), which loads it once per transport and leaves it null after a failure. Each
// transfer then has its own easy handle, and a Transfer on the stack ties the write and progress
// callbacks to the response body, the size cap and the cancel flag. Once the handle is cleaned up,
// the overflow flag, the curl code and the HTTP status decide between success and one error text.
struct CurlTransport::Api {
  // decltype on the header's declarations gives each pointer its exact signature without a
  // link-time reference to libcurl.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

namespace {

// One load and one global initialisation at a time in the process, whatever the number of clients.
std::mutex& loadMutex() {
  static std::mutex mutex;
  return mutex;
}

// Lives on perform()'s stack, which is long enough because curl runs both callbacks inside
// easy_perform.
struct Transfer {
  std::vector<unsigned char>* body;
  size_t maxBytes;
  bool overflow;
  const std::atomic<bool>* cancelled;
};

// Counts the bytes that really arrive, so the cap also holds when the server announces no length.
// With a cap of 10 and 8 bytes held, 2 more are stored, but 3 more set overflow and none of them
// is appended.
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

// A nonzero return makes easy_perform end with CURLE_ABORTED_BY_CALLBACK, which perform() reports
// as "cancelled".
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancelled && t->cancelled->load() ? 1 : 0;
}

template <typename F>
bool lookUp(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(dlsym(library, name));
  if (!*out) logError("HttpClient: libcurl lacks %s; HTTP transfers are off", name);
  return *out != nullptr;
}

}  // namespace

std::vector<std::string> CurlTransport::defaultLibraryNames() {
  return {"libcurl.so.4", "libcurl.so"};
}

CurlTransport::CurlTransport(std::vector<std::string> libraryNames) : libraryNames_(std::move(libraryNames)) {}

// The library stays loaded: its threads or exit handlers may still run code from it.
CurlTransport::~CurlTransport() = default;

const CurlTransport::Api* CurlTransport::api() {
  // A failed load also uses up the flag, so it is neither retried nor logged again; the worker
  // waits here if another thread is still loading.
  std::call_once(loadOnce_, [this] {
    std::lock_guard<std::mutex> lock(loadMutex());
    void* library = nullptr;
    std::string reasons;
    for (const std::string& name : libraryNames_) {
      // RTLD_NOW makes unresolved symbols fail here, where the next name can be tried, and not in
      // the middle of a transfer.
      library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library) break;
      // dlerror describes the latest failure only, so it is read before the next dlopen.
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
      // Closing is possible here because no function of the library has been called yet.
      dlclose(library);
      return;
    }
    if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      logError("HttpClient: libcurl would not initialise; HTTP transfers are off");
      return;
    }
    // Stored last, so a non-null api_ means that every function was found and the global
    // initialisation succeeded.
    api_ = std::move(api);
  });
  return api_.get();
}

// On the main thread, as libcurl's global initialisation (and OpenSSL's under it) expects.
void CurlTransport::prepare() {
  api();
}

void CurlTransport::perform(const std::string& url, const HttpTransferOptions& options, HttpResponse* response) {
  const Api* curl = api();
  if (!curl) {
    response->error = "HTTP library not available";
    return;
  }
  CURL* handle = curl->easy_init();
  if (!handle) {
    response->error = "cannot start a transfer";
    return;
  }
  Transfer transfer{&response->data, options.maxBodyBytes, false, options.cancelled};
  char errorText[CURL_ERROR_SIZE] = {0};
  curl->easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl->easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for its timeouts, which would be unsafe off the main thread.
  curl->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Only http and https, redirects included: a library that cannot be told so is not used.
#if LIBCURL_VERSION_NUM >= 0x075500
  bool restricted = curl->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                    curl->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
  // Headers before 7.85.0 lack the string options, so the same limit is set as a bit mask.
  bool restricted =
      curl->easy_setopt(handle, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)) == CURLE_OK &&
      curl->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)) ==
          CURLE_OK;
#endif
  if (!restricted) {
    curl->easy_cleanup(handle);
    response->error = "HTTP library too old";
    return;
  }
  curl->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(handle, CURLOPT_MAXREDIRS, 3L);
  curl->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeout);
  curl->easy_setopt(handle, CURLOPT_TIMEOUT, options.totalTimeout);
  // Refuses a body whose announced length is over the cap before it is read; writeBody covers the
  // rest.
  curl->easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
  curl->easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
  curl->easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  // Progress reporting is off by default, and without this the cancel check would not be called.
  curl->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
  curl->easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl->easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = curl->easy_perform(handle);
  curl->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response->statusCode);
  curl->easy_cleanup(handle);

  // Overflow is tested first because curl reports writeBody's refusal as a plain write error.
  if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    response->error = "body too large";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    response->error = "cancelled";
  } else if (code != CURLE_OK) {
    // The buffer holds the more specific message but may stay empty, in which case the code's
    // general text is used.
    response->error = errorText[0] ? errorText : curl->easy_strerror(code);
  } else if (response->statusCode < 200 || response->statusCode > 299) {
    response->error = "HTTP " + std::to_string(response->statusCode);
  } else {
    response->succeeded = true;
  }
}

}  // namespace engine
