// A transfer's end, decided once for every transport: the status and size rules, the log line, and the
// hand-over of the response to the main-thread queue.
#include "services/HttpTransfer.h"

#include <memory>
#include <utility>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/HttpRequest.h"

namespace engine {

HttpTransfer::HttpTransfer(HttpClient* client, HttpRequest* request, const HttpTransferOptions& options)
    : client_(client), request_(request), url_(request->getUrl()), options_(options) {}

HttpTransfer::~HttpTransfer() {
  if (!claim()) return;
  logWarning("HttpClient: a transfer ended without a report from its transport");
  deliver(false, 0, "transfer lost", {});
}

void HttpTransfer::finish(HttpTransferResult result) {
  if (!claim()) {
    logWarning("HttpClient: a transfer was reported twice; the second report is ignored");
    return;
  }
  std::string error;
  if (cancelled())
    error = "cancelled";
  else if (!result.error.empty())
    error = result.error;
  else if (result.statusCode < 200 || result.statusCode > 299)
    error = "HTTP " + std::to_string(result.statusCode);
  else if (result.body.size() > options_.maxBodyBytes)
    error = "body too large";
  if (error.empty()) {
    deliver(true, result.statusCode, error, std::move(result.body));
    return;
  }
  logWarning("HttpClient: transfer failed: %s", error.c_str());
  deliver(false, result.statusCode, error, {});
}

void HttpTransfer::fail(const std::string& error) {
  if (claim()) deliver(false, 0, error, {});
}

// The request's reference goes with the response and is dropped after the handler ran (or when the
// queue is destroyed unrun at exit).
void HttpTransfer::deliver(bool succeeded, long statusCode, const std::string& error, std::vector<unsigned char> body) {
  std::shared_ptr<HttpResponse> response(new HttpResponse, [](HttpResponse* r) {
    if (r->request) r->request->release();
    delete r;
  });
  response->request = request_;
  request_ = nullptr;
  response->succeeded = succeeded;
  response->statusCode = statusCode;
  response->error = error;
  response->data = std::move(body);
  HttpClient* client = client_;
  MainThreadQueue::shared().post([client, response] {
    const HttpRequest::Handler& handler = response->request->getResponseCallback();
    if (handler) handler(client, response.get());
  });
}

}  // namespace engine
