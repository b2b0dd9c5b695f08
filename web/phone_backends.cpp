#include "web/phone_backends.h"
#include "console/backends/common/host_clock.h"
#include <algorithm>

namespace rideo {

namespace {
// How long the wait for a key looks at the keyboard before it looks at the phones again:
// short while a phone is there, so its keys show within a frame or two.
constexpr Nanos WatchedSlice = NanosPerSecond / 50;
constexpr Nanos UnwatchedSlice = NanosPerSecond / 4;

struct PhoneSpeaker final : ToneSink {
  PhoneHub& hub;
  ToneSink* also; // the other front end's speaker
  PhoneSpeaker(PhoneHub& hub, ToneSink* also) : hub(hub), also(also) {}
  void scheduleTone(const ScheduledTone& tone) override {
    if (also)
      also->scheduleTone(tone);
    hub.tone(tone);
  }
  void silence(Nanos at) override {
    if (also)
      also->silence(at);
    hub.silence(at);
  }
  void open() override {
    if (also)
      also->open();
  }
  void stop() override {
    if (also)
      also->stop();
  }
};

class BesidePhones final : public Backend {
public:
  BesidePhones(std::unique_ptr<Backend> inner, PhoneHub& hub)
      : inner_(std::move(inner)), hub_(hub), speaker_(hub, &inner_->speaker()) {}

  void present(const Screen& screen) override {
    inner_->present(screen);
    hub_.publish(screen);
  }

  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    for (;;) {
      if (auto event = hub_.takeEvent())
        return event;
      const Nanos slice = inner_->monotonicNow() + (hub_.watched() ? WatchedSlice : UnwatchedSlice);
      const bool last = deadline && *deadline <= slice;
      if (auto event = inner_->nextEvent(last ? *deadline : slice))
        return event;
      if (last)
        return hub_.takeEvent();
    }
  }

  Nanos monotonicNow() override { return inner_->monotonicNow(); }
  LocalDateTime localNow() override { return inner_->localNow(); }
  ToneSink& speaker() override { return speaker_; }
  bool interactive() override { return inner_->interactive(); }
  void restore() override { inner_->restore(); }

private:
  std::unique_ptr<Backend> inner_;
  PhoneHub& hub_;
  PhoneSpeaker speaker_;
};

class PhonesOnly final : public Backend {
public:
  explicit PhonesOnly(PhoneHub& hub) : hub_(hub), speaker_(hub, nullptr) {}

  void present(const Screen& screen) override { hub_.publish(screen); }
  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    hub_.waitForEvent(deadline);
    return hub_.takeEvent();
  }
  Nanos monotonicNow() override { return HostClock::monotonicNow(); }
  LocalDateTime localNow() override { return HostClock::localNow(); }
  ToneSink& speaker() override { return speaker_; }
  // Nobody sits at a terminal to read a fatal report there.
  bool interactive() override { return false; }
  void restore() override {}

private:
  PhoneHub& hub_;
  PhoneSpeaker speaker_;
};
} // namespace

std::unique_ptr<Backend> withPhones(std::unique_ptr<Backend> inner, PhoneHub& hub) {
  return std::make_unique<BesidePhones>(std::move(inner), hub);
}

std::unique_ptr<Backend> phonesOnly(PhoneHub& hub) {
  return std::make_unique<PhonesOnly>(hub);
}
} // namespace rideo
