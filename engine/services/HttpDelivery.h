// What both HTTP clients (libcurl's and the browser's) share: the URL rule's helpers and the hand-over
// of a response to the main thread.
#pragma once
#include <memory>
#include <string>

namespace engine {

class HttpClient;
class HttpRequest;
struct HttpResponse;

namespace http {

// Hands the response to the main thread; the request reference taken in send() goes with it and is
// dropped after the handler ran (or when the queue is destroyed unrun at exit).
void deliver(HttpClient* client, std::unique_ptr<HttpResponse> response);

// A response that failed before or without a transfer.
std::unique_ptr<HttpResponse> failure(HttpRequest* request, const std::string& error);

}  // namespace http
}  // namespace engine
