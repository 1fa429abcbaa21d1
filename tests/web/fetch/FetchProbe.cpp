// A page for the browser test of the HTTP client on fetch: it sends a few requests to the server it
// came from (and one through a client shut down at once), runs the main-thread queue every frame, and
// publishes what each handler got, with the log lines, as Module.fetchProbe.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/HttpClient.h"
#include "services/HttpRequest.h"

using namespace engine;

namespace {

struct Probe {
  std::string name;
  std::string url;
  size_t cap;
  int calls = 0;
  bool succeeded = false;
  long status = 0;
  std::string error;
  std::string body;
};

std::vector<std::unique_ptr<Probe>> gProbes;
std::vector<std::string> gLog;
int gFrames = 0;

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20) {
      out += "?";
      continue;
    }
    out += static_cast<char>(c);
  }
  return out + "\"";
}

std::string json() {
  std::string out = "{\"frames\":" + std::to_string(gFrames) + ",\"results\":[";
  for (size_t i = 0; i < gProbes.size(); ++i) {
    const Probe& p = *gProbes[i];
    out += (i ? "," : "") + std::string("{\"name\":") + quoted(p.name) + ",\"calls\":" + std::to_string(p.calls) +
           ",\"succeeded\":" + (p.succeeded ? "true" : "false") + ",\"status\":" + std::to_string(p.status) +
           ",\"error\":" + quoted(p.error) + ",\"body\":" + quoted(p.body) + "}";
  }
  out += "],\"log\":[";
  for (size_t i = 0; i < gLog.size(); ++i) out += (i ? "," : "") + quoted(gLog[i]);
  return out + "]}";
}

void send(HttpClient* client, const std::string& name, const std::string& url, size_t cap = 0) {
  gProbes.push_back(std::make_unique<Probe>());
  Probe* probe = gProbes.back().get();
  probe->name = name;
  HttpRequest* request = HttpRequest::create();
  request->setUrl(url);
  request->setMaxBodyBytes(cap);
  request->setResponseCallback([probe](HttpClient*, HttpResponse* r) {
    ++probe->calls;
    probe->succeeded = r->succeeded;
    probe->status = r->statusCode;
    probe->error = r->error;
    probe->body.assign(r->data.begin(), r->data.end());
  });
  client->send(request);
}

void frame() {
  MainThreadQueue::shared().runPending();
  AutoreleasePool::current().drain();
  ++gFrames;
  EM_ASM({ Module.fetchProbe = JSON.parse(UTF8ToString($0)); }, json().c_str());
}

}  // namespace

int main() {
  setLogSink([](LogLevel, const std::string& line) { gLog.push_back(line); });
  char* origin = emscripten_run_script_string("location.origin");
  const std::string base = std::string(origin) + "/";
  HttpClient* client = HttpClient::getInstance();
  send(client, "ok", base + "ok.txt");
  send(client, "missing", base + "missing.txt");
  send(client, "capped", base + "big.txt", 1000);
  send(client, "not http", "ftp://127.0.0.1/ok.txt");
  send(client, "refused", "http://127.0.0.1:1/");
  // The browser's answer to this one comes after the client is gone, and must be dropped.
  auto* early = new HttpClient;
  send(early, "shut down", base + "late.txt");
  delete early;
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
