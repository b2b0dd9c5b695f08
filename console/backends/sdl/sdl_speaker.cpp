#include "console/backends/sdl/sdl_speaker.h"
#include "console/backends/common/background_thread.h"
#include "console/backends/sound/sample_clock.h"
#include "console/backends/sound/square_wave.h"
#include <SDL.h>
#include <mutex>

namespace {
constexpr int WantedRate = 48000;
// 10 ms a block at 48 kHz: the device's own buffering stays well under 40 ms.
constexpr int WantedBlock = 480;
// Tones kept after their end, in case the anchor steps back over them.
constexpr Nanos KeepPlayed = NanosPerSecond;

void discardLog(void*, int, SDL_LogPriority, const char*) {}

void closeDevice(SDL_AudioDeviceID device) {
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
} // namespace

// Shared with the thread that opens the device, which may outlive the speaker.
struct SdlSpeaker::State {
  std::function<Nanos()> monotonicNow;
  mutable std::mutex mutex;
  bool asked = false;   // the device has been asked to open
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
    SampleClockRules::follow(
        clock, now, position, static_cast<std::int64_t>(count),
        [this](Nanos from, Nanos to) { return SquareWave::silentBetween(timeline, from, to); });
    SquareWave::render(timeline, clock.anchor, clock.rate, position, {samples, count});
    position += static_cast<std::int64_t>(count);
    SquareWave::prune(timeline,
                      SquareWave::timeOf(position, clock.anchor, clock.rate) - KeepPlayed);
  }

  // On the background thread.
  static void openDevice(const std::shared_ptr<State>& state) {
    SDL_LogSetOutputFunction(discardLog, nullptr);
    // The backends handle the terminating signals themselves.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec obtained{};
    {
      // What the sound libraries say here goes where the backend sends standard error.
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = WantedRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = WantedBlock;
        wanted.callback = &State::fill;
        wanted.userdata = state.get();
        device =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0)
          SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    std::unique_lock lock(state->mutex);
    if (device == 0) {
      state->failed = true;
      state->timeline = {};
      return;
    }
    if (state->stopped) {
      lock.unlock();
      closeDevice(device);
      return;
    }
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
  {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    state_->timeline = {};
    device = state_->device;
    state_->device = 0;
  }
  // Outside the lock: closing waits for the device's callback, which takes it.
  if (device != 0)
    closeDevice(device);
}

bool SdlSpeaker::playing() const {
  std::lock_guard lock(state_->mutex);
  return state_->device != 0;
}
