/*
 * Hands screens and sounds from the ride's thread to the server's, and events back, under one
 * mutex. The callbacks run after that mutex is released, so they may call back into the hub to
 * take what has come; the wake callback has a mutex of its own.
 */
#include "web/phone_hub.h"
#include "console/system/bounded_wait.h"
#include <chrono>
#include <utility>

namespace rideo {

namespace {
// The sounds waiting for the server, at most: the tones of a few seconds.
constexpr std::size_t SoundsKept = 256;
} // namespace

void PhoneHub::publish(const Screen& screen) {
  {
    const std::lock_guard lock(mutex_);
    // any_ lets the first screen through even if its version is 0, the starting value of
    // shownVersion_.
    if (any_ && screen.version == shownVersion_)
      return;
    *latest_ = screen;
    shownVersion_ = screen.version;
    any_ = true;
    ++published_;
  }
  tell();
}

void PhoneHub::tone(const ScheduledTone& tone) {
  {
    const std::lock_guard lock(mutex_);
    // At the limit the oldest sound makes room: the 257th waiting pushes out the first.
    if (sounds_.size() >= SoundsKept)
      sounds_.erase(sounds_.begin());
    sounds_.push_back({false, tone, 0});
  }
  tell();
}

void PhoneHub::silence(Nanos at) {
  {
    const std::lock_guard lock(mutex_);
    if (sounds_.size() >= SoundsKept)
      sounds_.erase(sounds_.begin());
    sounds_.push_back({true, {}, at});
  }
  tell();
}

void PhoneHub::tell() {
  if (changed)
    changed();
}

std::optional<InputEvent> PhoneHub::takeEvent() {
  const std::lock_guard lock(mutex_);
  if (events_.empty())
    return std::nullopt;
  const InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

bool PhoneHub::waitForEvent(std::optional<Nanos> deadline) {
  std::unique_lock lock(mutex_);
  // Checked before waiting too, so an event pushed earlier is not missed; a wake-up without an
  // event goes back to waiting.
  const auto ready = [this] { return !events_.empty(); };
  if (!deadline) {
    arrived_.wait(lock, ready);
    return true;
  }
  // The host's monotonic clock is the steady clock's.
  const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(*deadline)};
  return BoundedWait::until(arrived_, lock, BoundedWait::at(until), ready);
}

void PhoneHub::push(InputEvent event) {
  {
    const std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  arrived_.notify_all();
  arrival();
}

void PhoneHub::onArrival(std::function<void()> wake) {
  const std::lock_guard lock(wakeMutex_);
  wake_ = std::move(wake);
}

void PhoneHub::arrival() {
  // Held during the call, so once onArrival has returned, the callback it replaced is no longer
  // running and what that one points to may be destroyed. The callback must not call onArrival
  // itself, which would lock this mutex again.
  const std::lock_guard lock(wakeMutex_);
  if (wake_)
    wake_();
}

void PhoneHub::phoneCame() {
  phones_.fetch_add(1, std::memory_order_relaxed);
  {
    const std::lock_guard lock(mutex_);
    wanted_.store(true, std::memory_order_relaxed);
  }
  arrived_.notify_all();
  arrival();
}

bool PhoneHub::takeScreen(Screen& into, std::uint64_t& seen) {
  const std::lock_guard lock(mutex_);
  // published_ counts the copies from 1, so a caller starting with `seen` at 0 gets the first
  // screen, and one that missed several gets just the latest.
  if (!any_ || published_ == seen)
    return false;
  into = *latest_;
  seen = published_;
  return true;
}

std::vector<PhoneSound> PhoneHub::takeSounds() {
  const std::lock_guard lock(mutex_);
  return std::exchange(sounds_, {});
}
} // namespace rideo
