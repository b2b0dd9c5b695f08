/*
 * Feeds square-wave samples to SDL from a timeline of tones. Callers add and cut tones on their
 * own thread, while SDL's audio thread calls back for blocks and renders them from the same
 * timeline, so the mutex guards the timeline. The open flag and the device id are used without it,
 * so the public methods must all be called from one thread.
 */
#include "console/audio/sdl_speaker.h"
#include "console/audio/quiet_stderr.h"
#include "console/audio/sample_clock.h"
#include "console/audio/square_wave.h"
#include <SDL.h>
#include <mutex>

namespace {
constexpr int WantedRate = 48000;
// 10 ms a block at 48 kHz: the device's own buffering stays well under 40 ms.
constexpr int WantedBlock = 480;
// Tones kept after their end, in case the anchor steps back over them.
constexpr Nanos KeepPlayed = NanosPerSecond;

void discardLog(void*, int, SDL_LogPriority, const char*) {}
} // namespace

struct SdlSpeaker::State {
  std::function<Nanos()> monotonicNow;
  bool opened = false; // open() has run
  SDL_AudioDeviceID device = 0;
  std::mutex mutex;
  WaveTimeline timeline;
  SampleClock clock;
  std::int64_t position = 0; // the next sample the device asks for

  static void fill(void* self, Uint8* stream, int bytes) {
    // SDL counts in bytes: a block of 960 bytes is 480 mono 16-bit samples.
    static_cast<State*>(self)->render(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  }

  void render(std::int16_t* samples, std::size_t count) {
    // Read before the lock, so that waiting for a caller to release it does not count as the block
    // being late.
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
};

SdlSpeaker::SdlSpeaker(std::function<Nanos()> monotonicNow) : state_(std::make_unique<State>()) {
  state_->monotonicNow = std::move(monotonicNow);
}

void SdlSpeaker::open() {
  if (state_->opened)
    return;
  // Set before anything can fail, so a failed opening is not tried again with each tone.
  state_->opened = true;
  SDL_LogSetOutputFunction(discardLog, nullptr);
  // The backends handle the terminating signals themselves.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return;
  SDL_AudioSpec wanted{};
  wanted.freq = WantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = WantedBlock;
  wanted.callback = &State::fill;
  wanted.userdata = state_.get();
  SDL_AudioSpec obtained{};
  state_->device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (state_->device == 0) {
    // Undoes the successful initialisation above. The device id stays 0, which makes the other
    // methods return early.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL may have chosen another rate than the wanted one. The device opens paused, so the callback
  // cannot run yet and the rate needs no lock.
  state_->clock.rate = obtained.freq;
  SDL_PauseAudioDevice(state_->device, 0);
}

SdlSpeaker::~SdlSpeaker() {
  stop();
}

void SdlSpeaker::scheduleTone(const ScheduledTone& tone) {
  open();
  if (state_->device == 0)
    return;
  std::lock_guard lock(state_->mutex);
  SquareWave::add(state_->timeline, tone);
}

void SdlSpeaker::silence(Nanos at) {
  if (state_->device == 0)
    return;
  std::lock_guard lock(state_->mutex);
  SquareWave::cut(state_->timeline, at);
}

void SdlSpeaker::stop() {
  state_->opened = true; // nothing opens it again
  if (state_->device == 0)
    return;
  {
    // The lock must be released before the device is closed: closing waits for a running callback,
    // which itself takes this mutex, so holding it would deadlock.
    std::lock_guard lock(state_->mutex);
    state_->timeline = {};
  }
  QuietStderr quiet;
  SDL_CloseAudioDevice(state_->device);
  // A second stop, such as the destructor's after an explicit one, finds 0 here and returns, so
  // the subsystem is quit once.
  state_->device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
