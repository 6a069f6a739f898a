// The online and culture services' costs on the main thread: a long date written and read
// back, a culture switch, a picture decoded and one refused from its header, an advert event's
// trip from the network's worker thread to a handler, and a frame with the HTTP client idle.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/ads/local_ad_network.hpp"
#include "platform/ads/rewarded_video.hpp"
#include "platform/culture/culture.hpp"
#include "platform/engine/display.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/http/http_client.hpp"
#include "platform/http/image_decode.hpp"
#include "platform/store/store.hpp"
#include "tests/support/encoded_picture.hpp"

namespace {

using namespace qb;

void BM_LongDateRoundTrip(benchmark::State& state) {
  const Culture culture("tr_TR");
  const LocalDateTime d{2027, 2, 28};
  for (auto _ : state) {
    auto back = culture.parseLongDate(culture.longDate(d));
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_LongDateRoundTrip);

void BM_CultureSwitch(benchmark::State& state) {
  for (auto _ : state) {
    Culture c(state.range(0) ? "de_DE" : "tr_TR");
    benchmark::DoNotOptimize(c.name());
  }
}
BENCHMARK(BM_CultureSwitch)->Arg(0)->Arg(1);

// A 300 x 500 promotion picture; with a budget below its size only the header is read.
void BM_DecodePicture(benchmark::State& state) {
  const std::string file = test::encodedPicture('p', 300, 500, "\x60\x60\x60");
  const std::int64_t budget = state.range(0) ? 300 * 500 : 1000;
  for (auto _ : state) {
    auto r = decodeImage(file, budget);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(state.range(0) ? "decoded" : "refused from the header");
}
BENCHMARK(BM_DecodePicture)->Arg(1)->Arg(0);

struct Host {
  std::unique_ptr<Store> store = Store::inMemory();
  RecordingDisplay display;
  Runtime runtime{RuntimeConfig{"", "en"}, *store, display};
};

// One failed load per iteration: raised on the worker thread, queued, drained in a frame and
// handed to a handler.
void BM_AdEventToHandler(benchmark::State& state) {
  Host h;
  LocalAdNetwork::Settings s;
  s.loadDelaySeconds = 0;
  s.failLoads = true;
  auto& video = h.runtime.services().provide(
      std::make_unique<RewardedVideo>(h.runtime, std::make_unique<LocalAdNetwork>(s)));
  long seen = 0;
  RewardedVideoHandlers handlers;
  handlers.failedToLoad = [&](RewardedVideo&, const std::string&) { ++seen; };
  auto reg = video.listen(handlers);
  video.initialize("bench");
  h.runtime.log().setSink([](std::string_view) {});
  for (auto _ : state) {
    video.load(AdRequest{}, "bench-unit");
    h.runtime.step(1.0f / 30);
  }
  if (seen != static_cast<long>(state.iterations())) state.SkipWithError("events lost");
}
BENCHMARK(BM_AdEventToHandler);

// A frame of an empty runtime with the HTTP client's hook and no request open.
void BM_FrameWithIdleHttp(benchmark::State& state) {
  Host h;
  if (state.range(0)) httpClient(h.runtime);
  for (auto _ : state) h.runtime.step(1.0f / 30);
  state.SetLabel(state.range(0) ? "with the client" : "without");
}
BENCHMARK(BM_FrameWithIdleHttp)->Arg(0)->Arg(1);

}  // namespace
