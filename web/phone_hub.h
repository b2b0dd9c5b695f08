#pragma once
#include "console/backend/key.h"
#include "console/backend/screen.h"
#include "console/backend/tone.h"
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace rideo {

// One tone or silence on its way to the phones, in the order the speaker told them.
struct PhoneSound {
  bool silence = false;
  ScheduledTone tone{}; // when not a silence
  Nanos at = 0;         // a silence's time
};

// What the ride's thread and the server's thread hand each other: the latest screen and
// the sounds one way, the phones' keys the other. The ride's thread owns the console model
// and copies each new screen in here itself; the server never reads the model.
class PhoneHub {
public:
  // The ride's side.
  void publish(const Screen& screen); // copies it when it changed since the last
  void tone(const ScheduledTone& tone);
  void silence(Nanos at);
  std::optional<InputEvent> takeEvent();
  // Waits for a phone's event until the monotonic deadline (none: no limit).
  bool waitForEvent(std::optional<Nanos> deadline);
  bool watched() const { return phones_.load(std::memory_order_relaxed) > 0; }
  // Whether a phone came since this was last asked: it needs the screen as it is, which
  // nothing publishes while no phone watches.
  bool screenWanted() { return wanted_.exchange(false, std::memory_order_relaxed); }

  // The server's side.
  void push(InputEvent event);
  void phoneCame();
  void phoneLeft() { phones_.fetch_sub(1, std::memory_order_relaxed); }
  // The latest screen into `into` when it is newer than `seen`, which then becomes its number.
  bool takeScreen(Screen& into, std::uint64_t& seen);
  std::vector<PhoneSound> takeSounds();
  // Told on the ride's thread of each change; set before the ride starts.
  std::function<void()> changed;
  // Told on the server's thread of each event pushed and each phone come, so that the
  // ride's wait for a key ends for it; empty: nothing is told.
  void onArrival(std::function<void()> wake);

private:
  void tell();
  void arrival();

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::unique_ptr<Screen> latest_ = std::make_unique<Screen>();
  std::uint64_t published_ = 0; // numbers the screens copied in
  std::uint64_t shownVersion_ = 0;
  bool any_ = false;
  std::vector<PhoneSound> sounds_;
  std::deque<InputEvent> events_;
  std::atomic<int> phones_{0};
  std::mutex wakeMutex_; // the ride's thread sets and clears it while the server tells it
  std::function<void()> wake_;
  std::atomic<bool> wanted_{false};
};
} // namespace rideo
