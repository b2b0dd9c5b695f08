/*
 * Builds deadlines from a clock read by a direct system call and waits on condition variables
 * until they pass. Mutex keeps its state in held_, with mutex_ held only for moments around it, so
 * that a timed lock becomes a wait on freed_. A wakeup proves nothing by itself, so waiters test
 * held_ again.
 */
#include "console/system/bounded_wait.h"
#include <cerrno>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rideo {

namespace BoundedWait {
namespace {
std::timespec kernelNow() {
  std::timespec now{};
  ::syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
  return now;
}
} // namespace

Deadline after(std::chrono::nanoseconds limit) {
  const std::timespec now = kernelNow();
  // Whole seconds are carried over so that tv_nsec stays below 1,000,000,000: 900,000,000 ns plus
  // a limit of 300 ms gives one more second and 200,000,000 ns. A negative limit counts as zero.
  const long long total =
      static_cast<long long>(now.tv_nsec) + std::max<long long>(limit.count(), 0);
  return {{now.tv_sec + static_cast<std::time_t>(total / 1'000'000'000),
           static_cast<long>(total % 1'000'000'000)}};
}

Deadline at(std::chrono::steady_clock::time_point deadline) {
  return after(deadline - std::chrono::steady_clock::now());
}

bool waitOnce(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
              const Deadline& deadline) {
  // Any result but a timeout gives true, a spurious wakeup included.
  return ::pthread_cond_clockwait(changed.native_handle(), lock.mutex()->native_handle(),
                                  CLOCK_MONOTONIC, &deadline.at) != ETIMEDOUT;
}

void Mutex::lock() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return !held_; });
  held_ = true;
}

void Mutex::unlock() {
  {
    const std::lock_guard lock(mutex_);
    held_ = false;
  }
  freed_.notify_one();
}

bool Mutex::try_lock_for(std::chrono::nanoseconds limit) {
  std::unique_lock lock(mutex_);
  if (!until(freed_, lock, after(limit), [this] { return !held_; }))
    return false;
  held_ = true;
  return true;
}
} // namespace BoundedWait
} // namespace rideo
