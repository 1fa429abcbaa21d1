// Sending a request in the HTTP client's tests and keeping what its handler was given, and where.
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "base/AutoreleasePool.h"
#include "services/HttpClient.h"
#include "services/HttpRequest.h"

struct HttpOutcome {
  int calls = 0;
  bool succeeded = false;
  long statusCode = 0;
  std::string error;
  std::string body;
  bool onMainThread = false;
  bool done() const { return calls > 0; }
};

// Sends a GET for url (with a body cap of its own when cap > 0); the outcome fills on the main thread.
inline std::shared_ptr<HttpOutcome> fetch(engine::HttpClient* client, const std::string& url, size_t cap = 0) {
  auto outcome = std::make_shared<HttpOutcome>();
  engine::HttpRequest* request = engine::HttpRequest::create();
  request->setUrl(url);
  request->setMaxBodyBytes(cap);
  std::thread::id main = std::this_thread::get_id();
  request->setResponseCallback([outcome, main](engine::HttpClient*, engine::HttpResponse* r) {
    ++outcome->calls;
    outcome->succeeded = r->succeeded;
    outcome->statusCode = r->statusCode;
    outcome->error = r->error;
    outcome->body.assign(r->data.begin(), r->data.end());
    outcome->onMainThread = std::this_thread::get_id() == main;
  });
  client->send(request);
  engine::AutoreleasePool::current().drain();
  return outcome;
}
