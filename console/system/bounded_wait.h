#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace rideo {

// Timed waits on the kernel's own monotonic clock. A wait that takes its deadline from
// std::chrono::steady_clock hands the kernel a time read through the C library, which a
// preloaded time shifter (libfaketime and the like) may move by years: the wait would then
// never end. A deadline here is read from the kernel directly and given back to it as it is.
namespace BoundedWait {
struct Deadline {
  std::timespec at;
};

Deadline after(std::chrono::nanoseconds limit);
// The time left until a steady_clock deadline, as a Deadline.
Deadline at(std::chrono::steady_clock::time_point deadline);

// One wait for a notification; false once the deadline has passed.
bool waitOnce(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
              const Deadline& deadline);

// Waits until `ready()` holds or the deadline passes; gives `ready()` at the end.
template <class Ready>
bool until(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
           const Deadline& deadline, Ready ready) {
  while (!ready())
    if (!waitOnce(changed, lock, deadline))
      return ready();
  return true;
}

// A mutex whose timed lock waits so.
class Mutex {
public:
  void lock();
  void unlock();
  bool try_lock_for(std::chrono::nanoseconds limit);

private:
  std::mutex mutex_;
  std::condition_variable freed_;
  bool held_ = false;
};
} // namespace BoundedWait
} // namespace rideo
