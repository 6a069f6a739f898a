/*
 * Runs picture decoding on one background thread: callers queue jobs under the mutex, and the
 * worker takes them in order, decodes them and posts each result back as an event.
 */
#include "platform/http/image_worker.hpp"

namespace qb {

ImageWorker::~ImageWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ImageWorker::decode(std::string bytes, std::int64_t maxPixels, Done done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{std::move(bytes), maxPixels, std::move(done)});
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  wake_.notify_one();
}

void ImageWorker::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    // Stop is tested before the queue, so jobs still waiting at destruction are dropped undecoded.
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Decoding runs unlocked, so decode() can queue more pictures meanwhile without waiting for
    // it.
    lock.unlock();
    auto result = std::make_shared<Result<DecodedImage>>(decodeImage(job.bytes, job.maxPixels));
    // `done` moves into the event, so it is called and released on the main thread.
    poster_.post([done = std::move(job.done), result]() mutable { done(std::move(*result)); });
    lock.lock();
  }
}

}  // namespace qb
