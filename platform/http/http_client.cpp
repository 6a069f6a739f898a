/*
 * Runs GET requests through one libcurl multi handle without blocking the frame. get and getImage
 * put what happens at the end into a Transfer's finish callback, and start either fails it at once
 * or moves the Transfer into the open table. poll, called from the frame hook, drives the
 * transfers, takes the finished ones out of that table and only then calls finish with an error or
 * the response. A picture takes one more step, through the image worker.
 */
#include "platform/http/http_client.hpp"

#include <curl/curl.h>

#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/web_address.hpp"
#include "platform/http/image_worker.hpp"

namespace qb {

namespace {

// libcurl's process set-up, once before the first handle (it is not a game service).
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Drops fractions of a millisecond: 0.25 s gives 250. Zero or less gives 0, which libcurl reads as
// no overall timeout, or as its own default for connecting.
long millis(double seconds) { return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000); }

}  // namespace

std::optional<std::string> httpError(const Result<HttpResponse>& r) {
  if (!r.ok()) return r.error();
  if (r.value().status < 200 || r.value().status > 299)
    return "HTTP " + std::to_string(r.value().status);
  return std::nullopt;
}

struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::string url;
  std::string body;
  std::int64_t cap = 0;
  bool overCap = false;
  char error[CURL_ERROR_SIZE] = {};
  // Called by start on an early failure, otherwise by poll; a client destroyed first drops it
  // uncalled.
  std::function<void(Result<HttpResponse>)> finish;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // The body as it arrives; past the cap the transfer is aborted (returning less than given).
  // The size limit libcurl itself has only sees a declared length, not a chunked body.
  static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * n;
    // A body of exactly the cap passes: with a cap of 8388608 and 8388600 bytes held, 8 more are
    // taken and 9 abort the transfer.
    if (static_cast<std::int64_t>(t->body.size() + len) > t->cap) {
      // libcurl reports the abort only as a write error, so this flag lets poll name the cap as
      // the cause.
      t->overCap = true;
      return 0;
    }
    t->body.append(data, len);
    return len;
  }
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> open;
  std::unique_ptr<ImageWorker> images;  // on the first picture
};

HttpClient::HttpClient(Runtime& runtime, HttpLimits limits)
    : runtime_(runtime), limits_(std::move(limits)), impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
  runtime_.addHook(this);
}

HttpClient::~HttpClient() {
  runtime_.removeHook(this);
  // Requests still open end here unanswered; their tasks go with their components.
  for (auto& [easy, t] : impl_->open) curl_multi_remove_handle(impl_->multi, easy);
  // Frees the easy handles through ~Transfer, after they left the multi handle and before that is
  // cleaned up.
  impl_->open.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::size_t HttpClient::openRequests() const { return impl_->open.size(); }

ImageWorker& HttpClient::images() {
  if (!impl_->images) impl_->images = std::make_unique<ImageWorker>(runtime_.events().poster());
  return *impl_->images;
}

Completion<HttpResponse> HttpClient::get(const std::string& url) {
  Completion<HttpResponse> done;
  auto t = std::make_unique<Transfer>();
  t->finish = [done](Result<HttpResponse> r) mutable { done.complete(std::move(r)); };
  start(url, std::move(t));
  return done;
}

Completion<DecodedImage> HttpClient::getImage(const std::string& url) {
  Completion<DecodedImage> done;
  auto t = std::make_unique<Transfer>();
  const std::int64_t budget = limits_.maxImagePixels;
  t->finish = [this, done, budget](Result<HttpResponse> r) mutable {
    // Unlike get, which passes a 404 on as a response, a picture request fails on any status
    // outside 2xx, so an error page never reaches the decoder.
    if (auto e = httpError(r)) {
      done.fail(*e);
      return;
    }
    images().decode(std::move(r.value().body), budget,
                    [done](Result<DecodedImage> img) mutable { done.complete(std::move(img)); });
  };
  start(url, std::move(t));
  return done;
}

void HttpClient::start(const std::string& url, std::unique_ptr<Transfer> t) {
  if (!isWebAddress(url)) {
    runtime_.log().write("http: refused '" + url.substr(0, 200) +
                         "': not an http or https address");
    // finish runs before get or getImage returns, so the caller receives a completion that has
    // already failed.
    t->finish(Result<HttpResponse>::failure("not an http or https address"));
    return;
  }
  t->easy = curl_easy_init();
  if (!t->easy) {
    t->finish(Result<HttpResponse>::failure("no transfer handle"));
    return;
  }
  t->url = url;
  t->cap = limits_.maxBodyBytes;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, limits_.redirectProtocols.c_str());
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(limits_.connectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(limits_.totalTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.stallBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.stallSeconds);
  // A declared length over the cap fails before the body; a chunked one meets onBody's check.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  // Keeps libcurl from using signals for its timeouts, which do not mix well with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Quellborne/0.1");
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    t->finish(Result<HttpResponse>::failure("the transfer could not start"));
    return;
  }
  // Moving the pointer leaves the Transfer at its address, so the body and error buffer pointers
  // given to libcurl stay valid.
  impl_->open.emplace(e, std::move(t));
}

void HttpClient::poll() {
  if (impl_->open.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    auto it = impl_->open.find(m->easy_handle);
    if (it == impl_->open.end()) continue;
    curl_multi_remove_handle(impl_->multi, m->easy_handle);
    finished.emplace_back(std::move(it->second), m->data.result);
    impl_->open.erase(it);
  }
  // Completed after the loop: a completion may start new requests.
  for (auto& [t, code] : finished) {
    // Tested before the general error: overCap marks a body cut off by onBody, the code a declared
    // length that was too long.
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
      t->finish(Result<HttpResponse>::failure("body over the cap of " + std::to_string(t->cap) +
                                              " bytes"));
    } else if (code != CURLE_OK) {
      // The error buffer starts empty and libcurl may leave it so; the code's general text then
      // stands in.
      t->finish(Result<HttpResponse>::failure(t->error[0] ? std::string(t->error)
                                                          : curl_easy_strerror(code)));
    } else {
      HttpResponse r;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      r.body = std::move(t->body);
      t->finish(Result<HttpResponse>::success(std::move(r)));
    }
  }
}

HttpClient& httpClient(Runtime& runtime) {
  // A client provided earlier, perhaps with other limits, is used as it is.
  if (auto* c = runtime.services().find<HttpClient>()) return *c;
  return runtime.services().provide(std::make_unique<HttpClient>(runtime));
}

}  // namespace qb
