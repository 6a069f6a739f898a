/*
 * Carries a network's events from whichever thread raised them to the registered handlers. The
 * sink posts each event to the runtime's queue; when its turn comes, dispatch sets or lifts the
 * advert pause and then calls the matching handler of each registration. A Registration reaches
 * the handler list through a weak pointer, so it may outlive the object that issued it.
 * rewardedVideo returns the runtime's object, or makes one over a local network with default
 * settings when there is none.
 */
#include "platform/ads/rewarded_video.hpp"

#include <utility>
#include <vector>

#include "platform/ads/local_ad_network.hpp"
#include "platform/engine/pause.hpp"

namespace qb {

// The registered handlers, main thread only. Shared with the queued events through weak
// pointers, so an event that outlives the rewarded-video object does nothing.
struct RewardedVideo::Registration::Dispatcher {
  RewardedVideo* owner = nullptr;
  // Ids start at 1 because 0 marks an empty registration. They are not reused, so an old id cannot
  // match a newer entry.
  std::uint64_t nextId = 1;
  std::vector<std::pair<std::uint64_t, RewardedVideoHandlers>> entries;

  const RewardedVideoHandlers* find(std::uint64_t id) const {
    for (auto& [i, h] : entries)
      if (i == id) return &h;
    return nullptr;
  }

  void dispatch(const AdEvent& e) {
    RewardedVideo& rv = *owner;
    // The pause changes before the handlers run: opening handlers find the advert's pause already
    // set, closed handlers find it already lifted.
    if (e.kind == AdEvent::Kind::Opening) pauseService(rv.runtime_).set(PauseReason::Advert, true);
    if (e.kind == AdEvent::Kind::Closed) pauseService(rv.runtime_).set(PauseReason::Advert, false);
    if (e.kind == AdEvent::Kind::FailedToLoad)
      rv.runtime_.log().write("ads: a video failed to load: " + e.message);
    // Handlers may add or remove entries while they run, which would invalidate an iterator over
    // entries, so the loop walks a snapshot of the ids. A handler registered during an event is
    // first called for the next one.
    std::vector<std::uint64_t> ids;
    for (auto& [i, h] : entries) ids.push_back(i);
    for (std::uint64_t id : ids) {
      // A handler may unregister others (or itself) by destroying their components.
      const RewardedVideoHandlers* h = find(id);
      if (!h) continue;
      // A handler that unregisters itself, or registers another and makes the vector grow, would
      // otherwise destroy or move the function being executed.
      const RewardedVideoHandlers copy = *h;
      switch (e.kind) {
        case AdEvent::Kind::Loaded:
          if (copy.loaded) copy.loaded(rv);
          break;
        case AdEvent::Kind::FailedToLoad:
          if (copy.failedToLoad) copy.failedToLoad(rv, e.message);
          break;
        case AdEvent::Kind::Opening:
          if (copy.opening) copy.opening(rv);
          break;
        case AdEvent::Kind::Started:
          if (copy.started) copy.started(rv);
          break;
        case AdEvent::Kind::Rewarded:
          if (copy.rewarded) copy.rewarded(rv, e.reward);
          break;
        case AdEvent::Kind::Closed:
          if (copy.closed) copy.closed(rv);
          break;
        case AdEvent::Kind::LeavingApplication:
          if (copy.leavingApplication) copy.leavingApplication(rv);
          break;
      }
    }
  }
};

// The source is left with no dispatcher and id 0, so resetting it later does not remove the
// handlers that now belong to the new object.
RewardedVideo::Registration::Registration(Registration&& o) noexcept
    : dispatcher_(std::move(o.dispatcher_)), id_(std::exchange(o.id_, 0)) {}

RewardedVideo::Registration& RewardedVideo::Registration::operator=(Registration&& o) noexcept {
  if (this != &o) {
    // The handlers held so far are unregistered first; overwriting the id without this would leave
    // them in the list with nothing able to remove them.
    reset();
    dispatcher_ = std::move(o.dispatcher_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void RewardedVideo::Registration::reset() {
  // The lock fails once the rewarded-video object is gone; there is no list left to edit then, and
  // only this registration is cleared. Calling reset twice is harmless.
  if (auto d = dispatcher_.lock())
    std::erase_if(d->entries, [&](const auto& e) { return e.first == id_; });
  dispatcher_.reset();
  id_ = 0;
}

bool RewardedVideo::Registration::active() const {
  auto d = dispatcher_.lock();
  return d && d->find(id_);
}

RewardedVideo::RewardedVideo(Runtime& runtime, std::unique_ptr<AdNetwork> network)
    : runtime_(runtime),
      dispatcher_(std::make_shared<Registration::Dispatcher>()),
      network_(std::move(network)) {
  dispatcher_->owner = this;
  // The queued events must not hold a strong pointer: one would keep the dispatcher alive past
  // this object, and dispatch would then follow a dangling owner.
  std::weak_ptr<Registration::Dispatcher> weak = dispatcher_;
  // Any thread: the event waits in the queue for the next frame.
  network_->setSink([weak, poster = runtime.events().poster()](AdEvent e) {
    poster.post([weak, e = std::move(e)] {
      if (auto d = weak.lock()) d->dispatch(e);
    });
  });
  runtime_.addHook(this);
}

RewardedVideo::~RewardedVideo() {
  // Undone in the reverse order of the constructor: the runtime stops calling this object before
  // the network goes away.
  runtime_.removeHook(this);
  network_->setSink(nullptr);
  network_.reset();  // its worker stops before the handlers go
}

// Entries are appended and removal keeps their order, so handlers run in the order in which they
// were registered.
RewardedVideo::Registration RewardedVideo::listen(RewardedVideoHandlers handlers) {
  const std::uint64_t id = dispatcher_->nextId++;
  dispatcher_->entries.emplace_back(id, std::move(handlers));
  return Registration(dispatcher_, id);
}

std::size_t RewardedVideo::registrations() const { return dispatcher_->entries.size(); }

void RewardedVideo::initialize(const std::string& applicationId) {
  network_->initialize(applicationId);
}

void RewardedVideo::load(const AdRequest& request, const std::string& adUnitId) {
  network_->load(request, adUnitId);
}

void RewardedVideo::show() {
  // The check only writes a log line; the network is asked to show in either case. A call during a
  // running video is not logged, and the local network ignores it.
  if (!network_->loaded() && !network_->playback().playing)
    runtime_.log().write("ads: show with no video loaded");
  network_->show();
}

RewardedVideo& rewardedVideo(Runtime& runtime) {
  if (auto* v = runtime.services().find<RewardedVideo>()) return *v;
  return runtime.services().provide(std::make_unique<RewardedVideo>(
      runtime, std::make_unique<LocalAdNetwork>(LocalAdNetwork::Settings{})));
}

}  // namespace qb
