// The HTTP client against a local server: bodies, errors, time-outs, size cap, refused URLs, and libcurl
// loaded only by the first transfer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "base/Log.h"
#include "services/HttpClient.h"
#include "services/native/CurlTransport.h"
#include "support/HttpOutcome.h"
#include "support/LocalHttpServer.h"
#include "support/MainThreadPump.h"

using namespace engine;

namespace {

// Runs HttpClient against a server in the same process and checks the outcome of each transfer.
// fetch only starts a transfer. Its answer arrives through the main thread, so a test has to keep
// that thread turning with pumpUntil until done() holds, and read the outcome after that. The
// server's hit counts show whether a request went out at all, and curlLoaded shows whether the
// library is mapped, without loading it.
bool curlLoaded() {
  for (const std::string& name : CurlTransport::defaultLibraryNames())
    if (void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      // Even with RTLD_NOLOAD a handle counts as a reference, so it is given back at once or the
      // library would stay mapped.
      dlclose(library);
      return true;
    }
  return false;
}

// CTest runs each test in a process of its own; in a run of the whole binary others transfer first.
TEST(HttpClient, LibcurlIsLoadedOnlyByTheFirstTransfer) {
  // Skips only when other tests may have loaded the library. Alone, a mapped libcurl goes on to
  // fail the assertion below.
  if (curlLoaded() && testing::UnitTest::GetInstance()->test_to_run_count() > 1)
    GTEST_SKIP() << "other tests of this process made transfers";
  ASSERT_FALSE(curlLoaded()) << "libcurl was mapped before any transfer";
  LocalHttpServer server;
  server.set("/ok", "hello");
  HttpClient client;
  // Making a client must not load the library either.
  EXPECT_FALSE(curlLoaded());
  auto outcome = fetch(&client, server.url("/ok"));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done(); }));
  EXPECT_TRUE(outcome->succeeded) << outcome->error;
  EXPECT_TRUE(curlLoaded());
}

// A library that is missing, or one that loads but is not libcurl (zlib here): the log says why once
// and every transfer fails, none reaching the server.
TEST(HttpClient, WithoutAUsableLibcurlEveryTransferFailsAndTheLogSaysWhyOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"libfizzlet-test-no-such-curl.so", "cannot load libcurl"},
      {"libz.so.1", "libcurl lacks curl_global_init"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) lines.push_back(line);
    });
    LocalHttpServer server;
    server.set("/ok", "hello");
    HttpClient client(std::make_unique<CurlTransport>(std::vector<std::string>{c.first}));
    auto first = fetch(&client, server.url("/ok"));
    auto second = fetch(&client, server.url("/ok"));
    ASSERT_TRUE(pumpUntil([&] { return first->done() && second->done(); }));
    // Ends the client's work before its log sink is taken away, so that a late message would still
    // be counted.
    client.shutdown();
    setLogSink(previous);
    for (auto* o : {first.get(), second.get()}) {
      EXPECT_FALSE(o->succeeded);
      EXPECT_EQ("HTTP library not available", o->error);
      EXPECT_TRUE(o->body.empty());
    }
    EXPECT_EQ(0, server.hits("/ok"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find(c.second)) << lines[0];
  }
}

TEST(HttpClient, AnswersArriveOnTheMainThreadWithTheirOutcome) {
  LocalHttpServer server;
  server.set("/ok", "hello");
  LocalHttpServer::Route missing;
  missing.status = 404;
  missing.body = "gone";
  server.set("/missing", missing);
  LocalHttpServer::Route slow;
  slow.delayMs = 3000;
  slow.body = "late";
  server.set("/slow", slow);
  LocalHttpServer::Route huge;
  // 64 MiB, far above the cap set below, so the transfer has to be cut off on the way.
  huge.endlessBytes = 64u << 20;
  server.set("/huge", huge);
  LocalHttpServer::Route big;
  big.body = std::string(300000, 'b');
  server.set("/big", big);

  HttpClient client;
  // One second, against the three that /slow takes to answer.
  client.setTimeoutForRead(1);
  client.setMaxBodyBytes(200000);

  struct Case {
    std::string url;
    bool succeeded;
    std::string error;  // a part of the error text
    std::string body;
    // 0 leaves the client's own limit in force. The limit is inclusive: the five bytes of "hello"
    // pass with 5 and fail with 4. A larger cap does not raise the client's: /big has 300000 bytes
    // and fails at 200000 although its case allows 1000000.
    size_t cap = 0;
  } cases[] = {
      {server.url("/ok"), true, "", "hello"},
      {server.url("/ok"), true, "", "hello", 5},
      {server.url("/ok"), false, "body too large", "", 4},
      {server.url("/big"), false, "body too large", "", 1000000},
      {server.url("/missing"), false, "HTTP 404", ""},
      {server.url("/slow"), false, "timed out", ""},
      {server.url("/huge"), false, "body too large", ""},
      {server.url("/big"), false, "body too large", ""},
      {"ftp://127.0.0.1/x", false, "unsupported URL", ""},
      {"file:///etc/passwd", false, "unsupported URL", ""},
      {"http://127.0.0.1:1/closed", false, "", ""},
  };
  std::vector<std::shared_ptr<HttpOutcome>> outcomes;
  for (const Case& c : cases) outcomes.push_back(fetch(&client, c.url, c.cap));
  ASSERT_TRUE(pumpUntil([&] {
    for (auto& o : outcomes)
      if (!o->done()) return false;
    return true;
  }));
  for (size_t i = 0; i < outcomes.size(); ++i) {
    SCOPED_TRACE(cases[i].url + " " + std::to_string(cases[i].cap));
    EXPECT_TRUE(outcomes[i]->onMainThread);
    EXPECT_EQ(cases[i].succeeded, outcomes[i]->succeeded);
    // An empty expected text is found in any string, so for the closed port the check below, that
    // some error is given, does the work.
    EXPECT_NE(std::string::npos, outcomes[i]->error.find(cases[i].error)) << outcomes[i]->error;
    EXPECT_EQ(cases[i].body, outcomes[i]->body);
    if (!cases[i].succeeded) {
      EXPECT_FALSE(outcomes[i]->error.empty());
    }
  }
}

TEST(HttpClient, ShutdownAbortsTheTransferUnderWayAndFailsTheQueue) {
  LocalHttpServer server;
  LocalHttpServer::Route slow;
  slow.delayMs = 5000;
  server.set("/slow", slow);
  auto client = std::make_unique<HttpClient>();
  auto first = fetch(client.get(), server.url("/slow"));
  auto second = fetch(client.get(), server.url("/slow"));
  // Waits until the server has the first request, so that shutdown meets one transfer under way
  // and one still queued.
  ASSERT_TRUE(pumpUntil([&] { return server.hits("/slow") == 1; }));
  client->shutdown();
  // A request made after shutdown is still answered, as cancelled, so its caller does not wait for
  // ever.
  auto late = fetch(client.get(), server.url("/slow"));
  ASSERT_TRUE(pumpUntil([&] { return first->done() && second->done() && late->done(); }));
  for (auto* o : {first.get(), second.get(), late.get()}) {
    EXPECT_FALSE(o->succeeded);
    EXPECT_EQ("cancelled", o->error);
  }
  // Still one hit: neither the queued request nor the late one was sent.
  EXPECT_EQ(1, server.hits("/slow"));
}

}  // namespace
