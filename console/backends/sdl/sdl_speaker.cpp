#include "console/backends/sdl/sdl_speaker.h"
#include "console/backends/common/background_thread.h"
#include "console/backends/common/sample_clock.h"
#include "console/backends/common/square_wave.h"
#include "console/backends/sdl/subsystem_lock.h"
#include "console/system/bounded_wait.h"
#include <SDL.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rideo {

namespace {
constexpr int WantedRate = 48000;
// 20 ms a block at 48 kHz: the audio thread wakes 50 times a second, half of what 10 ms
// blocks cost while riding, and the sound stays within about 40 ms of the picture.
constexpr int WantedBlock = 960;

void discardLog(void*, int, SDL_LogPriority, const char*) {}

// How long stop() waits for a device still opening.
constexpr std::chrono::milliseconds OpenWait{200};
} // namespace

// Shared with the thread that opens the device, which may outlive the speaker.
struct SdlSpeaker::State {
  std::function<Nanos()> monotonicNow;
  mutable std::mutex mutex;
  std::condition_variable opened;
  bool asked = false;   // the device has been asked to open
  bool started = false; // SDL's audio is initialised
  bool opening = false; // the device is being opened in the background
  bool failed = false;  // no device opened: nothing to keep
  bool stopped = false; // nothing opens or plays any more
  SDL_AudioDeviceID device = 0;
  WaveTimeline timeline;
  SampleClock clock;
  std::int64_t position = 0; // the next sample the device asks for

  static void fill(void* self, Uint8* stream, int bytes) {
    static_cast<State*>(self)->render(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  }

  void render(std::int16_t* samples, std::size_t count) {
    Nanos now = monotonicNow();
    std::lock_guard lock(mutex);
    SampleClockRules::renderBlock(clock, timeline, position, now, {samples, count});
  }

  // On the background thread: SDL's audio connects to a sound server, which may stall.
  static void openDevice(const std::shared_ptr<State>& state) {
    bool started = false;
    {
      std::lock_guard subsystems(SdlSubsystems::lock());
      started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    {
      std::lock_guard lock(state->mutex);
      state->started = started;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = WantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = WantedBlock;
    wanted.callback = &State::fill;
    wanted.userdata = state.get();
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = started ? SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)
                                             : 0;
    std::unique_lock lock(state->mutex);
    if (device == 0) {
      state->failed = true;
      state->timeline = {};
    } else if (state->stopped) {
      // Closed before stop() is told the opening is over, so that SDL's audio can end.
      lock.unlock();
      SDL_CloseAudioDevice(device);
      lock.lock();
    }
    state->opening = false;
    state->opened.notify_all();
    if (device == 0 || state->stopped)
      return;
    state->clock.rate = obtained.freq;
    state->device = device;
    lock.unlock();
    SDL_PauseAudioDevice(device, 0);
  }
};

SdlSpeaker::SdlSpeaker(std::function<Nanos()> monotonicNow) : state_(std::make_shared<State>()) {
  state_->monotonicNow = std::move(monotonicNow);
}

void SdlSpeaker::open() {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->asked || state_->stopped)
      return;
    state_->asked = true;
  }
  // Set on the thread that runs SDL, before its audio starts.
  SDL_LogSetOutputFunction(discardLog, nullptr);
  // The backends handle the terminating signals themselves.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    std::lock_guard lock(state_->mutex);
    state_->opening = true;
  }
  runInBackground([state = state_] { State::openDevice(state); });
}

SdlSpeaker::~SdlSpeaker() {
  stop();
}

void SdlSpeaker::scheduleTone(const ScheduledTone& tone) {
  open();
  std::lock_guard lock(state_->mutex);
  if (!state_->failed && !state_->stopped)
    SquareWave::add(state_->timeline, tone);
}

void SdlSpeaker::silence(Nanos at) {
  std::lock_guard lock(state_->mutex);
  SquareWave::cut(state_->timeline, at);
}

void SdlSpeaker::stop() {
  SDL_AudioDeviceID device = 0;
  bool quit = false;
  {
    std::unique_lock lock(state_->mutex);
    if (state_->stopped)
      return;
    state_->stopped = true;
    state_->timeline = {};
    device = state_->device;
    state_->device = 0;
    // A device still opening closes itself; SDL's audio ends only once nothing uses it,
    // and is left as it is when a sound server holds the opening longer.
    BoundedWait::until(state_->opened, lock, BoundedWait::after(OpenWait),
                       [this] { return !state_->opening; });
    quit = state_->started && !state_->opening;
    state_->started = false;
  }
  // Outside the lock: closing waits for the device's callback, which takes it.
  if (device != 0)
    SDL_CloseAudioDevice(device);
  if (quit) {
    std::lock_guard subsystems(SdlSubsystems::lock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlSpeaker::playing() const {
  std::lock_guard lock(state_->mutex);
  return state_->device != 0;
}
} // namespace rideo
