// One HTTP transfer to make: URL, method, tag and the handler its response goes to on the main thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/RefObject.h"

namespace engine {

class HttpClient;
class HttpRequest;

// What a finished transfer yields. `succeeded` means a complete 2xx answer within the limits; on
// failure `error` says why (curl's text, "HTTP <code>", "body too large", "cancelled", ...).
struct HttpResponse {
  HttpRequest* request = nullptr;
  bool succeeded = false;
  long statusCode = 0;
  std::string error;
  std::vector<unsigned char> data;
};

class HttpRequest : public RefObject {
 public:
  enum class Type { Get };
  using Handler = std::function<void(HttpClient* client, HttpResponse* response)>;

  static HttpRequest* create();
  virtual bool init() { return true; }

  void setUrl(const std::string& url) { url_ = url; }
  const std::string& getUrl() const { return url_; }
  void setRequestType(Type type) { type_ = type; }
  Type getRequestType() const { return type_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  const std::string& getTag() const { return tag_; }
  // Called once on the main thread with the response; the request stays alive during the call.
  void setResponseCallback(Handler handler) { handler_ = std::move(handler); }
  // A smaller body cap than the client's for this transfer; 0 keeps the client's.
  void setMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
  size_t getMaxBodyBytes() const { return maxBodyBytes_; }
  const Handler& getResponseCallback() const { return handler_; }

 private:
  std::string url_;
  Type type_ = Type::Get;
  std::string tag_;
  Handler handler_;
  size_t maxBodyBytes_ = 0;
};

}  // namespace engine
