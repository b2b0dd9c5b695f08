#include "web/phone_backends.h"
#include "console/backends/common/host_clock.h"
#include <algorithm>

namespace rideo {

namespace {
struct PhoneSpeaker final : ToneSink {
  PhoneHub& hub;
  ToneSink* also; // the other front end's speaker
  PhoneSpeaker(PhoneHub& hub, ToneSink* also) : hub(hub), also(also) {}
  // Beside another front end, nothing goes to the server's thread while no phone listens.
  void scheduleTone(const ScheduledTone& tone) override {
    if (also)
      also->scheduleTone(tone);
    if (!also || hub.watched())
      hub.tone(tone);
  }
  void silence(Nanos at) override {
    if (also)
      also->silence(at);
    if (!also || hub.watched())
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
  // A phone's key or a phone come ends the other front end's wait, as its own keys do.
  BesidePhones(std::unique_ptr<Backend> inner, PhoneHub& hub)
      : inner_(std::move(inner)), hub_(hub), speaker_(hub, &inner_->speaker()) {
    hub_.onArrival([inner = inner_.get()] { inner->wake(); });
  }
  ~BesidePhones() override { hub_.onArrival(nullptr); }
  BesidePhones(const BesidePhones&) = delete;
  BesidePhones& operator=(const BesidePhones&) = delete;

  // Copied for the phones only while one watches: the ride's CPU without them stays its own.
  void present(const Screen& screen) override {
    inner_->present(screen);
    shown_ = &screen;
    if (hub_.screenWanted() || hub_.watched())
      hub_.publish(screen);
  }

  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    for (;;) {
      if (shown_ && hub_.screenWanted())
        hub_.publish(*shown_);
      if (auto event = hub_.takeEvent())
        return event;
      if (auto event = inner_->nextEvent(deadline))
        return event;
      if (deadline && inner_->monotonicNow() >= *deadline)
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
  const Screen* shown_ = nullptr; // lives as long as the backend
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
