#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/event_queue.hpp"
#include "platform/http/image_decode.hpp"

namespace qb {

// Decodes downloaded pictures on a thread of its own, so a large one never holds up a frame
// (a picture at the pixel budget takes tens of milliseconds). Each result goes back through
// the runtime's event queue and is handed over on the main thread. The thread starts with the
// first picture and is joined when the worker goes; results still queued then are dropped.
class ImageWorker {
 public:
  using Done = std::function<void(Result<DecodedImage>)>;

  explicit ImageWorker(EventQueue::Poster poster) : poster_(std::move(poster)) {}
  ~ImageWorker();
  ImageWorker(const ImageWorker&) = delete;
  ImageWorker& operator=(const ImageWorker&) = delete;

  // Main thread. `done` runs on the main thread, in the frame after the decoding ended.
  void decode(std::string bytes, std::int64_t maxPixels, Done done);

 private:
  struct Job {
    std::string bytes;
    std::int64_t maxPixels = 0;
    Done done;
  };
  void work();

  EventQueue::Poster poster_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace qb
