// The HTTP client against a loopback server: answers, the body cap (declared and chunked), the
// stall limit, redirects, refused schemes, pictures, and frames that go on while a request is
// open.

#include "platform/http/http_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/display.hpp"
#include "platform/store/store.hpp"
#include "tests/http/loopback_suite.hpp"

namespace qb::test {
namespace {

// Waits for a completion while stepping frames; the deadline only guards a hung test.
template <class T>
bool stepUntilDone(Runtime& rt, const Completion<T>& c, double limitSeconds = 30) {
  // The deadline runs on real time from a steady clock, since game time moves 1/30 s a pass
  // however long the pass takes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!c.done() && std::chrono::steady_clock::now() < until) {
    rt.step(1.0f / 30);
    // The server needs real time to answer; without the pause the loop would spin through
    // thousands of frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return c.done();
}

// A runtime without scenes whose HttpClient is registered as a service, so components find the
// same client through httpClient(runtime()). The runtime's services own it and http only points at
// it. The store and display come before the runtime because it is constructed with them.
struct HttpHost {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{"", "en"}, *store, display};
  HttpClient* http = nullptr;
  explicit HttpHost(HttpLimits limits) {
    http = &runtime.services().provide(std::make_unique<HttpClient>(runtime, limits));
  }
};

// Sized so that each limit can be reached alone: a stall ends after about 1 s, long before the 20
// s total, and a 300 by 500 picture is 150,000 pixels, well within the million.
HttpLimits testLimits() {
  HttpLimits l;
  l.maxBodyBytes = 1024 * 1024;
  l.stallSeconds = 1;
  l.stallBytesPerSecond = 10;
  l.totalTimeoutSeconds = 20;
  l.maxImagePixels = 1000 * 1000;
  return l;
}

// Each suite built on this fixture starts its own server before its first test and stops it after
// its last.
class HttpClientTest : public LoopbackSuite {};

struct AnswerCase {
  const char* name;
  const char* path;
  bool ok;               // an answer (not a failure)
  long status;           // when ok
  const char* body;      // when ok: the whole body
  const char* errorHas;  // when failed: part of the failure text
};

class Answers : public HttpClientTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, EndAsTheServerAndTheLimitsSay) {
  const AnswerCase& c = GetParam();
  HttpHost h(testLimits());
  auto done = h.http->get(server->url(c.path));
  ASSERT_TRUE(stepUntilDone(h.runtime, done));
  const Result<HttpResponse>& r = *done.result();
  // This must stop the test on a mismatch, because the branches below read value() or error()
  // according to c.ok.
  ASSERT_EQ(r.ok(), c.ok) << (r.ok() ? "answered" : r.error());
  if (c.ok) {
    EXPECT_EQ(r.value().status, c.status);
    EXPECT_EQ(r.value().body, c.body);
  } else {
    EXPECT_NE(r.error().find(c.errorHas), std::string::npos) << r.error();
  }
  // A transfer cut off by a limit has to be released just like one that was answered.
  EXPECT_EQ(h.http->openRequests(), 0u);
}

// Bodies are compared whole, so "Show" and "Show\n" are different answers. The names become part
// of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Loopback, Answers,
    ::testing::Values(
        AnswerCase{"Body", "/body", true, 200, "hello from the loopback", ""},
        AnswerCase{"GoNoGoExactly", "/check?mode=show", true, 200, "Show", ""},
        AnswerCase{"TrailingLineBreakKept", "/check?mode=newline", true, 200, "Show\n", ""},
        AnswerCase{"EmptyBody", "/check?mode=empty", true, 200, "", ""},
        AnswerCase{"NotFoundIsAnAnswer", "/missing", true, 404, "not here", ""},
        AnswerCase{"DeclaredFiftyMegabytesCut", "/big", false, 0, "", "over the cap"},
        AnswerCase{"ChunkedFiftyMegabytesCut", "/chunked-big", false, 0, "", "over the cap"},
        AnswerCase{"StalledServerGivenUp", "/stall", false, 0, "", "too slow"},
        AnswerCase{"RedirectToHttpRefused", "/redirect-http", false, 0, "",
                   "not supported or disabled"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, TooManyRedirectsFail) {
  HttpLimits limits = testLimits();
  limits.redirectProtocols = "http,https";  // the loopback has no TLS: count plain redirects
  limits.maxRedirects = 3;
  HttpHost h(limits);
  auto done = h.http->get(server->url("/redirect-loop"));
  ASSERT_TRUE(stepUntilDone(h.runtime, done));
  ASSERT_FALSE(done.result()->ok());
  EXPECT_NE(done.result()->error().find("redirect"), std::string::npos) << done.result()->error();
}

TEST_F(HttpClientTest, TotalTimeoutEndsATransferThatTrickles) {
  HttpLimits limits = testLimits();
  limits.stallSeconds = 60;  // the stall limit would wait longer
  // The same path ends as "too slow" under testLimits(); with the stall limit out of the way the
  // total of 1 s has to end it, hence the other error text.
  limits.totalTimeoutSeconds = 1;
  HttpHost h(limits);
  auto done = h.http->get(server->url("/stall"));
  ASSERT_TRUE(stepUntilDone(h.runtime, done));
  ASSERT_FALSE(done.result()->ok());
  EXPECT_NE(done.result()->error().find("timed out"), std::string::npos) << done.result()->error();
}

TEST_F(HttpClientTest, OtherSchemesFailWithoutARequest) {
  HttpHost h(testLimits());
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/",
                          "javascript:alert(1)", "", "127.0.0.1/body"}) {
    auto done = h.http->get(url);
    // No frame has been stepped yet, so the refusal must come from within get() itself.
    ASSERT_TRUE(done.done()) << url;
    EXPECT_FALSE(done.result()->ok()) << url;
    EXPECT_EQ(h.http->openRequests(), 0u);
  }
}

// The width doubles as the success flag. The test fixes the height at 500 and the byte count at
// 300 x 500 x 4 = 600,000, so another good picture needs that same size.
struct ImageCase {
  const char* name;
  const char* path;
  int width;  // 0: the request fails
  const char* errorHas;
};

class Pictures : public HttpClientTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(Pictures, DecodeOnlyWithinTheBudget) {
  const ImageCase& c = GetParam();
  HttpHost h(testLimits());
  auto done = h.http->getImage(server->url(c.path));
  ASSERT_TRUE(stepUntilDone(h.runtime, done));
  const Result<DecodedImage>& r = *done.result();
  if (c.width) {
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().width, c.width);
    EXPECT_EQ(r.value().height, 500);
    EXPECT_EQ(r.value().rgba.size(), 300u * 500u * 4u);
  } else {
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(c.errorHas), std::string::npos) << r.error();
  }
}

// A 404 is an answer to get() but a failure to getImage(), which has no picture to return.
INSTANTIATE_TEST_SUITE_P(
    Loopback, Pictures,
    ::testing::Values(ImageCase{"Good", "/image?mode=good", 300, ""},
                      ImageCase{"Broken", "/image?mode=broken", 0, "not a PNG or JPEG"},
                      ImageCase{"OverThePixelBudget", "/image?mode=huge", 0, "over the budget"},
                      ImageCase{"OverTheByteCap", "/image?mode=big", 0, "over the cap"},
                      ImageCase{"NotFound", "/missing", 0, "HTTP 404"}),
    [](const auto& info) { return std::string(info.param.name); });

// A task waits for a stalled server while the frames go on: each frame returns and game time
// moves; the request ends at the stall limit, not by blocking a frame.
class Waiter : public Component {
 public:
  // Must be set before the first step, since onStart() fetches it.
  std::string url;
  bool finished = false;
  Task fetch() {
    Result<HttpResponse> r = co_await httpClient(runtime()).get(url);
    // Reached after a failure as well, so finished means that the request ended, not that it
    // succeeded.
    finished = true;
    (void)r;
  }
  void onStart() override { startTask(fetch()); }
};

TEST_F(HttpClientTest, FramesRunWhileARequestIsOpen) {
  HttpHost h(testLimits());
  h.runtime.registry().add<Waiter>("Waiter");
  GameObject& o = h.runtime.createObject("Waiter");
  Waiter& w = h.runtime.addComponent<Waiter>(o);
  w.url = server->url("/stall");
  // Without pauses these frames cover 0.67 s of game time but very little real time, so the 1 s
  // stall limit has not yet struck.
  for (int i = 0; i < 20; ++i) h.runtime.step(1.0f / 30);
  EXPECT_EQ(h.runtime.frameCount(), 20u);
  EXPECT_FALSE(w.finished) << "the stalled request ended within 20 quick frames";
  EXPECT_EQ(h.http->openRequests(), 1u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!w.finished && std::chrono::steady_clock::now() < until) {
    h.runtime.step(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(w.finished);
  EXPECT_GT(h.runtime.frameCount(), 20u);
}

// The network is outside game time: an answer reaches its task while the game is paused.
TEST_F(HttpClientTest, AnswerReachesItsTaskWhileTheGameIsPaused) {
  HttpHost h(testLimits());
  h.runtime.registry().add<Waiter>("Waiter");
  GameObject& o = h.runtime.createObject("Waiter");
  Waiter& w = h.runtime.addComponent<Waiter>(o);
  w.url = server->url("/body");
  // Set before the first step, so no frame ever adds game time and the exact comparison with 0.0
  // at the end holds.
  h.runtime.setTimeScale(0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!w.finished && std::chrono::steady_clock::now() < until) {
    h.runtime.step(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(w.finished);
  EXPECT_EQ(h.runtime.time(), 0.0);
}

// A component destroyed while its request is open never resumes; the request still ends.
TEST_F(HttpClientTest, DestroyedWaiterIsNeverResumed) {
  HttpHost h(testLimits());
  h.runtime.registry().add<Waiter>("Waiter");
  GameObject& o = h.runtime.createObject("Waiter");
  Waiter& w = h.runtime.addComponent<Waiter>(o);
  w.url = server->url("/body");
  // This step runs onStart() and opens the request; the one after destroy() lets the removal take
  // effect while the answer may still be on its way.
  h.runtime.step(1.0f / 30);
  h.runtime.destroy(o);
  h.runtime.step(1.0f / 30);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Watches the client instead of w.finished, because w refers to a destroyed component from here
  // on.
  while (h.http->openRequests() && std::chrono::steady_clock::now() < until) {
    h.runtime.step(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(h.http->openRequests(), 0u);
}

}  // namespace
}  // namespace qb::test
