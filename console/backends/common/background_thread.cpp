#include "console/backends/common/background_thread.h"
#include <csignal>
#include <pthread.h>
#include <thread>

namespace rideo {

void runInBackground(std::function<void()> work) {
  sigset_t all, previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    // The work is optional: a failure in it leaves it undone and ends nothing.
    std::thread([work = std::move(work)] {
      try {
        work();
      } catch (...) {
      }
    }).detach();
  } catch (...) {
    // No thread to be had: the work is optional, so it is left undone.
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}
} // namespace rideo
