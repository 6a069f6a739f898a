#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/completion.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/http/image_decode.hpp"

namespace qb {

class ImageWorker;

// Bounds on every request; the defaults suit small texts and pictures over a phone network.
struct HttpLimits {
  double connectTimeoutSeconds = 10;  // to have a connection
  double totalTimeoutSeconds = 30;    // for the whole request, redirects included
  // A transfer slower than this many bytes per second for stallSeconds is given up.
  long stallBytesPerSecond = 1;
  long stallSeconds = 10;
  long maxRedirects = 3;
  // Where a redirect may lead: https only, so an answer never moves from https to http.
  std::string redirectProtocols = "https";
  std::int64_t maxBodyBytes = 8 * 1024 * 1024;  // a longer body fails the request
  std::int64_t maxImagePixels = 4096 * 4096;    // a larger picture is not decoded
};

// What an http or https server answered. Any status counts as an answer; see httpError().
struct HttpResponse {
  long status = 0;  // 200, 404, ...
  std::string body;
};

// A request that failed (the failure text) or got an answer other than 2xx ("HTTP 404"); nothing
// for a 2xx answer.
std::optional<std::string> httpError(const Result<HttpResponse>& r);

// Non-blocking GETs on libcurl's multi interface, polled once per logic frame (a frame hook,
// before the per-frame steps) so a waiting task resumes in the same frame. It never blocks the
// frame: name resolution, connecting and transfers all proceed between polls. One per runtime.
class HttpClient final : public FrameHook {
 public:
  HttpClient(Runtime& runtime, HttpLimits limits = {});
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `Result<HttpResponse> r = co_await http.get(url);`. An address that is not http or https
  // fails at once, without a request.
  Completion<HttpResponse> get(const std::string& url);
  // The body decoded as a PNG or JPEG picture within the pixel budget, on the decoding
  // thread; the task resumes in the frame after the decoding ended.
  Completion<DecodedImage> getImage(const std::string& url);

  const HttpLimits& limits() const { return limits_; }
  std::size_t openRequests() const;

  // Moves every transfer on and completes the finished ones (main thread).
  void poll();
  void beforeUpdate(float) override { poll(); }

 private:
  struct Transfer;
  struct Impl;
  ImageWorker& images();
  void start(const std::string& url, std::unique_ptr<Transfer> t);

  Runtime& runtime_;
  HttpLimits limits_;
  std::unique_ptr<Impl> impl_;
};

// The runtime's HTTP client, created with the default limits on first use unless provided.
HttpClient& httpClient(Runtime& runtime);

}  // namespace qb
