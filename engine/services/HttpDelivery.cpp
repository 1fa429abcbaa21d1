// What both HTTP clients share: the URL rule and the hand-over of responses to the main thread.
#include "services/HttpDelivery.h"

#include <cctype>

#include "base/MainThreadQueue.h"
#include "services/HttpClient.h"
#include "services/HttpRequest.h"

namespace engine {

namespace {

// Decides which URLs may be fetched and passes finished responses to the main thread. Only the URL
// is lower-cased in the prefix test, so prefixes must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

// Spaces, control characters and DEL are refused anywhere in the URL, while bytes from 0x80 up
// pass; 8192 bytes is the longest accepted.
bool HttpClient::isAllowedUrl(const std::string& url) {
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.size() <= 8192;
}

namespace http {

void deliver(HttpClient* client, std::unique_ptr<HttpResponse> response) {
  // Shared ownership lets the posted callable be copied; the deleter releases the request once the
  // last copy is gone, whether or not the handler ran.
  std::shared_ptr<HttpResponse> shared(response.release(), [](HttpResponse* r) {
    if (r->request) r->request->release();
    delete r;
  });
  MainThreadQueue::shared().post([client, shared] {
    const HttpRequest::Handler& handler = shared->request->getResponseCallback();
    if (handler) handler(client, shared.get());
  });
}

std::unique_ptr<HttpResponse> failure(HttpRequest* request, const std::string& error) {
  auto response = std::make_unique<HttpResponse>();
  response->request = request;
  response->error = error;
  return response;
}

}  // namespace http
}  // namespace engine
