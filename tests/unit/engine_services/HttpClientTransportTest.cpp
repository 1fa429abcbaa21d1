// The HTTP client over fake transports, no network: the same rules whichever way a transport reports
// (inside start, later on the main thread, from another thread, from a blocking worker), a wrong
// transport costs one log line, and shutdown ends every transfer once, as "cancelled", on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/HttpClient.h"
#include "services/HttpTransfer.h"
#include "services/HttpTransport.h"
#include "services/native/BlockingHttpTransport.h"
#include "support/FileTestSupport.h"
#include "support/HttpOutcome.h"
#include "support/MainThreadPump.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

// An asynchronous transport like the page's fetch: it keeps what it is given, and reports what the test
// tells it to, when and where the test likes.
class HoldingTransport : public HttpTransport {
 public:
  std::function<void(std::shared_ptr<HttpTransfer>)> onStart = [this](std::shared_ptr<HttpTransfer> t) {
    held.push_back(std::move(t));
  };
  std::function<void()> onStop = [] {};
  std::vector<std::shared_ptr<HttpTransfer>> held;
  int stops = 0;

  void start(std::shared_ptr<HttpTransfer> transfer) override { onStart(std::move(transfer)); }
  void stop() override {
    ++stops;
    onStop();
  }
};

// A blocking transport like libcurl's, on the worker the blocking side owns.
class ScriptedBlockingTransport : public BlockingHttpTransport {
 public:
  explicit ScriptedBlockingTransport(std::function<HttpTransferResult(const HttpTransfer&)> script)
      : script_(std::move(script)) {}
  ~ScriptedBlockingTransport() override { stop(); }
  std::atomic<int> performed{0};
  std::atomic<int> onMainThread{0};

 protected:
  HttpTransferResult perform(const HttpTransfer& transfer) override {
    if (std::this_thread::get_id() == main_) ++onMainThread;
    ++performed;
    return script_(transfer);
  }

 private:
  std::function<HttpTransferResult(const HttpTransfer&)> script_;
  std::thread::id main_ = std::this_thread::get_id();
};

HttpTransferResult result(long status, const std::string& error, const std::string& body) {
  return {status, error, std::vector<unsigned char>(body.begin(), body.end())};
}

size_t countLines(const LogCapture& log, const std::string& part) {
  const auto& lines = log.lines();
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

const std::string kUrl = "http://fake.invalid/";

// What a transport may report and what the handler must get, on every path: the status and size rules
// are the client's, so a transport that reports a bare body (fetch) is held to them like libcurl.
struct ReportCase {
  HttpTransferResult reported;
  size_t cap;  // the request's own
  bool succeeded;
  std::string error;
  std::string body;
};
const ReportCase kReports[] = {
    {result(200, "", "hello"), 0, true, "", "hello"},
    {result(204, "", ""), 0, true, "", ""},
    {result(200, "", "hello"), 5, true, "", "hello"},
    {result(200, "", "hello!"), 5, false, "body too large", ""},
    {result(404, "", "gone"), 0, false, "HTTP 404", ""},
    {result(302, "", ""), 0, false, "HTTP 302", ""},
    {result(0, "network error", ""), 0, false, "network error", ""},
    {result(200, "timed out", "part"), 0, false, "timed out", ""},
};

const ReportCase& caseOf(const HttpTransfer& transfer) {
  return kReports[std::stoul(transfer.url().substr(kUrl.size()))];
}

enum class Reporter { InsideStart, LaterOnTheMainThread, FromAnotherThread, FromABlockingWorker };

TEST(HttpClientTransport, EveryWayOfReportingMeetsTheSameRules) {
  for (Reporter reporter : {Reporter::InsideStart, Reporter::LaterOnTheMainThread, Reporter::FromAnotherThread,
                            Reporter::FromABlockingWorker}) {
    SCOPED_TRACE(static_cast<int>(reporter));
    LogCapture log;
    HoldingTransport* holding = nullptr;
    ScriptedBlockingTransport* blocking = nullptr;
    std::unique_ptr<HttpTransport> transport;
    if (reporter == Reporter::FromABlockingWorker) {
      auto t = std::make_unique<ScriptedBlockingTransport>([](const HttpTransfer& x) { return caseOf(x).reported; });
      blocking = t.get();
      transport = std::move(t);
    } else {
      auto t = std::make_unique<HoldingTransport>();
      if (reporter == Reporter::InsideStart)
        t->onStart = [](std::shared_ptr<HttpTransfer> x) { x->finish(caseOf(*x).reported); };
      holding = t.get();
      transport = std::move(t);
    }
    HttpClient client(std::move(transport));
    std::vector<std::shared_ptr<HttpOutcome>> outcomes;
    for (size_t i = 0; i < std::size(kReports); ++i)
      outcomes.push_back(fetch(&client, kUrl + std::to_string(i), kReports[i].cap));
    if (reporter == Reporter::LaterOnTheMainThread)
      for (auto& x : holding->held) x->finish(caseOf(*x).reported);
    if (reporter == Reporter::FromAnotherThread)
      std::thread([&] {
        for (auto& x : holding->held) x->finish(caseOf(*x).reported);
      }).join();
    ASSERT_TRUE(
        pumpUntil([&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->done(); }); }));
    size_t failures = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
      SCOPED_TRACE(i);
      const ReportCase& c = kReports[i];
      EXPECT_EQ(1, outcomes[i]->calls);
      EXPECT_TRUE(outcomes[i]->onMainThread);
      EXPECT_EQ(c.succeeded, outcomes[i]->succeeded);
      EXPECT_EQ(c.error, outcomes[i]->error);
      EXPECT_EQ(c.body, outcomes[i]->body);
      EXPECT_EQ(c.reported.statusCode, outcomes[i]->statusCode);
      failures += c.succeeded ? 0 : 1;
    }
    EXPECT_EQ(failures, countLines(log, "HttpClient: transfer failed: "));
    if (blocking) {
      EXPECT_EQ(0, blocking->onMainThread.load());
    }
  }
}

// A transport that reports twice, or drops a transfer without a report: the handler runs once, and the
// log says so in one line.
TEST(HttpClientTransport, AWrongTransportCostsOneLogLineAndTheHandlerRunsOnce) {
  struct Case {
    const char* name;
    std::function<void(std::shared_ptr<HttpTransfer>)> onStart;
    bool succeeded;
    std::string error;
    std::string body;
    std::string logLine;
  } cases[] = {
      {"reports twice",
       [](std::shared_ptr<HttpTransfer> t) {
         t->finish(result(200, "", "first"));
         t->finish(result(200, "", "second"));
       },
       true, "", "first", "reported twice; the second report is ignored"},
      {"drops the transfer", [](std::shared_ptr<HttpTransfer>) {}, false, "transfer lost", "",
       "ended without a report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto transport = std::make_unique<HoldingTransport>();
    transport->onStart = c.onStart;
    HttpClient client(std::move(transport));
    auto outcome = fetch(&client, kUrl + "0");
    ASSERT_TRUE(pumpUntil([&] { return outcome->done(); }));
    MainThreadQueue::shared().runPending();  // a second answer, had one been posted
    EXPECT_EQ(1, outcome->calls);
    EXPECT_EQ(c.succeeded, outcome->succeeded);
    EXPECT_EQ(c.error, outcome->error);
    EXPECT_EQ(c.body, outcome->body);
    EXPECT_EQ(1u, countLines(log, c.logLine));
  }
}

// Shutdown while transfers are under way, over the asynchronous side (one reported while the transport
// stops, the others never: what the page's fetch does) and the blocking side (one on the worker ended
// by the cancel, the rest queued): every handler gets "cancelled" once, and a later send never reaches
// the transport.
TEST(HttpClientTransport, ShutdownEndsEveryTransferOnceAsCancelledOnBothSides) {
  for (bool blockingSide : {false, true}) {
    SCOPED_TRACE(blockingSide ? "blocking" : "asynchronous");
    LogCapture log;
    HoldingTransport* holding = nullptr;
    ScriptedBlockingTransport* blocking = nullptr;
    std::unique_ptr<HttpTransport> transport;
    if (blockingSide) {
      auto t = std::make_unique<ScriptedBlockingTransport>([](const HttpTransfer& x) {
        while (!x.cancelled()) std::this_thread::yield();
        return result(0, "cancelled", "");
      });
      blocking = t.get();
      transport = std::move(t);
    } else {
      auto t = std::make_unique<HoldingTransport>();
      holding = t.get();
      t->onStop = [holding] {
        EXPECT_TRUE(holding->held[0]->cancelled());
        holding->held[0]->finish(result(200, "", "made it"));
      };
      transport = std::move(t);
    }
    HttpClient client(std::move(transport));
    std::vector<std::shared_ptr<HttpOutcome>> outcomes;
    for (int i = 0; i < 3; ++i) outcomes.push_back(fetch(&client, kUrl + std::to_string(i)));
    if (blocking) {
      ASSERT_TRUE(pumpUntil([&] { return blocking->performed.load() == 1; }));
    }
    client.shutdown();
    outcomes.push_back(fetch(&client, kUrl + "3"));
    ASSERT_TRUE(
        pumpUntil([&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->done(); }); }));

    if (holding) {
      // The browser's answer to a cancelled fetch, late: ignored, as the fetch transport never sends it.
      holding->held[1]->finish(result(200, "", "late"));
      EXPECT_EQ(1u, countLines(log, "reported twice"));
      EXPECT_EQ(3u, holding->held.size());
      EXPECT_EQ(1, holding->stops);
    } else {
      EXPECT_EQ(1, blocking->performed.load());
    }
    MainThreadQueue::shared().runPending();
    for (size_t i = 0; i < outcomes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(1, outcomes[i]->calls);
      EXPECT_FALSE(outcomes[i]->succeeded);
      EXPECT_EQ("cancelled", outcomes[i]->error);
      EXPECT_TRUE(outcomes[i]->body.empty());
    }
  }
}

}  // namespace
