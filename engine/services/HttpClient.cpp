// The HTTP client's worker: one libcurl easy handle per transfer, results posted to the main-thread queue.
#include "services/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <utility>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/HttpRequest.h"

namespace engine {

namespace {

struct Transfer {
  std::vector<unsigned char>* body;
  size_t maxBytes;
  bool overflow;
  const std::atomic<bool>* stopping;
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

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->stopping->load() ? 1 : 0;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Hands the response to the main thread; the request reference taken in send() goes with it and is
// dropped after the handler ran (or when the queue is destroyed unrun at exit).
void deliver(HttpClient* client, std::unique_ptr<HttpResponse> response) {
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

}  // namespace

HttpClient* HttpClient::getInstance() {
  static HttpClient instance;
  return &instance;
}

HttpClient::HttpClient() {
  // The queue must outlive this client, which posts to it until its worker has joined.
  MainThreadQueue::shared();
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() { shutdown(); }

bool HttpClient::isAllowedUrl(const std::string& url) {
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.size() <= 8192;
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  request->retain();
  if (!isAllowedUrl(request->getUrl())) {
    logWarning("HttpClient: refused a request that is not plain http or https");
    deliver(this, failure(request, "unsupported URL"));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      queue_.push_back(request);
      if (!worker_.joinable()) worker_ = std::thread(&HttpClient::workerLoop, this);
      wake_.notify_one();
      return;
    }
  }
  deliver(this, failure(request, "cancelled"));
}

void HttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
  std::deque<HttpRequest*> left;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    left.swap(queue_);
  }
  for (HttpRequest* request : left) deliver(this, failure(request, "cancelled"));
}

void HttpClient::workerLoop() {
  for (;;) {
    HttpRequest* request = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = queue_.front();
      queue_.pop_front();
    }
    perform(request);
  }
}

void HttpClient::perform(HttpRequest* request) {
  auto response = std::make_unique<HttpResponse>();
  response->request = request;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response->error = "cannot start a transfer";
    deliver(this, std::move(response));
    return;
  }
  size_t cap = maxBodyBytes_.load();
  if (request->getMaxBodyBytes() > 0 && request->getMaxBodyBytes() < cap) cap = request->getMaxBodyBytes();
  Transfer transfer{&response->data, cap, false, &stopping_};
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout_.load());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeout_.load());
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response->statusCode);
  curl_easy_cleanup(curl);

  if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    response->error = "body too large";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    response->error = "cancelled";
  } else if (code != CURLE_OK) {
    response->error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (response->statusCode < 200 || response->statusCode > 299) {
    response->error = "HTTP " + std::to_string(response->statusCode);
  } else {
    response->succeeded = true;
  }
  if (!response->succeeded) {
    response->data.clear();
    logWarning("HttpClient: transfer failed: %s", response->error.c_str());
  }
  deliver(this, std::move(response));
}

}  // namespace engine
