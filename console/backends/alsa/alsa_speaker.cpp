#include "console/backends/alsa/alsa_speaker.h"
#include "console/backends/common/background_thread.h"
#include "console/backends/common/sample_clock.h"
#include "console/backends/common/square_wave.h"
#include "console/system/bounded_wait.h"
#include <algorithm>
#include <alsa/asoundlib.h>
#include <cerrno>
#include <condition_variable>
#include <malloc.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace rideo {

namespace {
constexpr unsigned Rate = 48000;
// 20 ms a block, so the thread wakes 50 times a second; the device holds at most four,
// and is kept one to two ahead: the sound stays within about 40 ms of the picture.
constexpr snd_pcm_uframes_t Block = 960;
constexpr unsigned BufferMicros = 80'000;
// How long stop() waits for the device to close.
constexpr Nanos CloseWait = 200'000'000;
constexpr const char* ThreadName = "AlsaTones";

void discardError(const char*, int, const char*, int, const char*, ...) {}

Nanos framesToNanos(snd_pcm_sframes_t frames) {
  return frames * NanosPerSecond / Rate;
}

// Writes all of `block`: a device that takes part of it, or none for the moment, gets the
// rest once it has room, waiting a block's time at most each go. Gives the frames
// written, or ALSA's error.
snd_pcm_sframes_t writeAll(snd_pcm_t* pcm, const std::vector<std::int16_t>& block) {
  constexpr int Tries = 4;
  const auto frames = static_cast<snd_pcm_uframes_t>(block.size());
  snd_pcm_uframes_t done = 0;
  for (int i = 0; i < Tries && done < frames; ++i) {
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, block.data() + done, frames - done);
    if (written == -EAGAIN || written == 0) {
      snd_pcm_wait(pcm, static_cast<int>(framesToNanos(Block) / 1'000'000));
      continue;
    }
    if (written < 0)
      return written;
    done += static_cast<snd_pcm_uframes_t>(written);
  }
  return static_cast<snd_pcm_sframes_t>(done);
}

// ALSA's default device, opened without waiting when it is busy; nothing when it cannot be.
snd_pcm_t* openDevice() {
  snd_lib_error_set_handler(&discardError);
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return nullptr;
  snd_pcm_sw_params_t* sw = nullptr;
  bool ready = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, Rate,
                                  1, BufferMicros) == 0 &&
               snd_pcm_sw_params_malloc(&sw) == 0;
  // It starts with the first block rather than once its buffer is full.
  ready = ready && snd_pcm_sw_params_current(pcm, sw) == 0 &&
          snd_pcm_sw_params_set_start_threshold(pcm, sw, Block) == 0 &&
          snd_pcm_sw_params_set_avail_min(pcm, sw, Block) == 0 && snd_pcm_sw_params(pcm, sw) == 0;
  if (sw)
    snd_pcm_sw_params_free(sw);
  if (!ready) {
    snd_pcm_close(pcm);
    pcm = nullptr;
  }
  // The open device keeps what it needs of ALSA's configuration; the rest of the parsed
  // tree, and what the parsing left free, goes back to the system.
  snd_config_update_free_global();
  ::malloc_trim(0);
  return pcm;
}
} // namespace

// Shared with the thread that feeds the device, which may outlive the speaker.
struct AlsaSpeaker::State {
  std::function<Nanos()> monotonicNow;
  mutable std::mutex mutex;
  std::condition_variable closed;
  bool asked = false;   // the device has been asked to open
  bool failed = false;  // no device, or it failed: nothing to keep
  bool stopped = false; // nothing opens or plays any more
  bool open = false;    // the device is open and fed
  bool running = false; // the feeding thread has yet to let the device go
  int wake = -1;        // an eventfd that ends the feeding thread's wait
  WaveTimeline timeline;
  SampleClock clock;
  std::int64_t position = 0; // the next sample to be written

  ~State() {
    if (wake >= 0)
      ::close(wake);
  }

  // Waits until `until` or a wake-up, whichever comes first.
  void waitUntil(Nanos until) const {
    const Nanos left = std::max<Nanos>(0, until - monotonicNow());
    const timespec timeout{static_cast<time_t>(left / NanosPerSecond),
                           static_cast<long>(left % NanosPerSecond)};
    pollfd watched{wake, POLLIN, 0};
    ::ppoll(&watched, 1, &timeout, nullptr);
  }

  bool ended() const {
    std::lock_guard lock(mutex);
    return stopped;
  }

  void render(std::vector<std::int16_t>& block, Nanos now) {
    std::lock_guard lock(mutex);
    SampleClockRules::renderBlock(clock, timeline, position, now, block);
  }

  // When the block after the one just written is due: once the time of its last sample has
  // come, plus the clock's lead; earlier when the device is about to run dry.
  Nanos nextWake(snd_pcm_t* pcm, Nanos now) {
    Nanos due = 0;
    {
      std::lock_guard lock(mutex);
      due = SquareWave::timeOf(position + static_cast<std::int64_t>(Block), clock.anchor,
                               clock.rate) +
            clock.lead;
    }
    snd_pcm_sframes_t queued = 0;
    if (snd_pcm_delay(pcm, &queued) == 0 && queued > 0)
      due = std::min(due, now + framesToNanos(queued - static_cast<snd_pcm_sframes_t>(Block / 2)));
    return due;
  }

  // Feeds the device until the speaker stops or the device fails; gives false on failure.
  bool feed(snd_pcm_t* pcm) {
    std::vector<std::int16_t> block(Block, 0);
    // A block of silence first, so the device has something while the next is due.
    bool primed = false;
    // Recoveries in a row: a device that keeps failing (a sound server gone) is let go
    // after half a second, and each recovery waits a block, so nothing spins.
    int failing = 0;
    constexpr int MostFailing = 25;
    Nanos wakeAt = monotonicNow();
    const auto recover = [&](snd_pcm_sframes_t error) {
      primed = false;
      wakeAt = monotonicNow() + framesToNanos(static_cast<snd_pcm_sframes_t>(Block));
      return ++failing <= MostFailing && snd_pcm_recover(pcm, static_cast<int>(error), 1) == 0;
    };
    for (;;) {
      waitUntil(wakeAt);
      if (ended())
        return true;
      if (!primed) {
        std::fill(block.begin(), block.end(), std::int16_t{0});
        const snd_pcm_sframes_t written = writeAll(pcm, block);
        if (written < 0) {
          if (!recover(written))
            return false;
          continue;
        }
        primed = true;
        wakeAt = monotonicNow();
        continue;
      }
      const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm);
      if (room < 0) {
        if (!recover(room))
          return false;
        continue;
      }
      const Nanos now = monotonicNow();
      if (room < static_cast<snd_pcm_sframes_t>(Block)) {
        // The device plays slower than our clock: its room comes at its pace.
        wakeAt = now + framesToNanos(static_cast<snd_pcm_sframes_t>(Block) - room);
        continue;
      }
      render(block, now);
      const snd_pcm_sframes_t written = writeAll(pcm, block);
      if (written < 0) {
        if (!recover(written))
          return false;
        continue;
      }
      failing = 0;
      wakeAt = nextWake(pcm, now);
    }
  }

  // On the background thread.
  static void run(const std::shared_ptr<State>& state) {
    // Named, so that one can tell the sound is on from outside (the benches do).
    ::pthread_setname_np(::pthread_self(), ThreadName);
    snd_pcm_t* pcm = openDevice();
    {
      std::lock_guard lock(state->mutex);
      state->failed = !pcm;
      state->open = pcm && !state->stopped;
      if (!state->open)
        state->timeline = {};
    }
    if (pcm) {
      if (!state->feed(pcm)) {
        std::lock_guard lock(state->mutex);
        state->failed = true;
        state->timeline = {};
      }
      snd_pcm_drop(pcm);
      snd_pcm_close(pcm);
    }
    std::lock_guard lock(state->mutex);
    state->open = false;
    state->running = false;
    state->closed.notify_all();
  }
};

AlsaSpeaker::AlsaSpeaker(std::function<Nanos()> monotonicNow) : state_(std::make_shared<State>()) {
  state_->monotonicNow = std::move(monotonicNow);
  state_->clock.rate = static_cast<int>(Rate);
  state_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

AlsaSpeaker::~AlsaSpeaker() {
  stop();
}

void AlsaSpeaker::open() {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->asked || state_->stopped || state_->wake < 0)
      return;
    state_->asked = true;
    state_->running = true;
  }
  runInBackground([state = state_] { State::run(state); });
}

void AlsaSpeaker::scheduleTone(const ScheduledTone& tone) {
  open();
  std::lock_guard lock(state_->mutex);
  if (!state_->failed && !state_->stopped)
    SquareWave::add(state_->timeline, tone);
}

void AlsaSpeaker::silence(Nanos at) {
  std::lock_guard lock(state_->mutex);
  SquareWave::cut(state_->timeline, at);
}

void AlsaSpeaker::stop() {
  std::unique_lock lock(state_->mutex);
  if (state_->stopped)
    return;
  state_->stopped = true;
  state_->timeline = {};
  if (state_->wake >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t told = ::write(state_->wake, &one, sizeof one);
  }
  // A device that does not let go in time (a sound server that stalls) is left to its thread.
  BoundedWait::until(state_->closed, lock, BoundedWait::after(std::chrono::nanoseconds(CloseWait)),
                     [this] { return !state_->running; });
}

bool AlsaSpeaker::playing() const {
  std::lock_guard lock(state_->mutex);
  return state_->open;
}
} // namespace rideo
