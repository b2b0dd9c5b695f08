/*
 * Stands in for a sink that is still being made: changes queue until the background thread has the
 * real sink, then go straight to it. The state is owned jointly by the object and the thread, so
 * the object may be destroyed while the sink is being made. One mutex guards the queue, the sink
 * and the flags, which keeps tones and silences in order across the handover.
 */
#include "console/backends/common/late_sound.h"
#include "console/backends/common/background_thread.h"
#include <mutex>
#include <variant>
#include <vector>

namespace rideo {

namespace {
struct Tone {
  ScheduledTone tone;
};
struct Silence {
  Nanos at;
};
using Change = std::variant<Tone, Silence>;

class LateSound final : public ToneSink {
public:
  explicit LateSound(std::function<std::unique_ptr<ToneSink>()> make) {
    shared_->make = std::move(make);
  }
  ~LateSound() override { stop(); }
  LateSound(const LateSound&) = delete;
  LateSound& operator=(const LateSound&) = delete;

  void open() override {
    {
      std::lock_guard lock(shared_->mutex);
      // A second open(), or one after stop(), starts no thread.
      if (shared_->asked || shared_->stopped)
        return;
      shared_->asked = true;
    }
    runInBackground([shared = shared_] { arrive(*shared); });
  }

  void scheduleTone(const ScheduledTone& tone) override { pass(Tone{tone}); }
  void silence(Nanos at) override { pass(Silence{at}); }

  void stop() override {
    std::unique_ptr<ToneSink> sink;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stopped = true;
      shared_->waiting.clear();
      // The sink is taken under the lock but stopped after its release, so a slow stop does not
      // block other callers. If the sink has not arrived yet, arrive() sees `stopped` and stops it
      // there.
      sink = std::move(shared_->sink);
    }
    if (sink)
      sink->stop();
  }

private:
  struct Shared {
    std::function<std::unique_ptr<ToneSink>()> make;
    std::mutex mutex;
    bool asked = false;
    bool gone = false; // no sound to be had
    bool stopped = false;
    std::unique_ptr<ToneSink> sink;
    std::vector<Change> waiting; // until the sink is there
  };

  static void hand(ToneSink& sink, const Change& change) {
    if (auto* tone = std::get_if<Tone>(&change))
      sink.scheduleTone(tone->tone);
    else
      sink.silence(std::get<Silence>(change).at);
  }

  static void arrive(Shared& shared) {
    // Made and opened without the lock, since both may stall; pass() can go on queueing meanwhile.
    std::unique_ptr<ToneSink> sink = shared.make();
    if (sink)
      sink->open();
    std::lock_guard lock(shared.mutex);
    shared.gone = !sink;
    if (shared.stopped || !sink) {
      shared.waiting.clear();
      if (sink)
        sink->stop();
      return;
    }
    // The queue is emptied under the lock and before the sink is published, so a new change from
    // pass() cannot overtake the older ones.
    for (const Change& change : shared.waiting)
      hand(*sink, change);
    shared.waiting.clear();
    shared.sink = std::move(sink);
  }

  // After stop() or a failed make, changes are dropped, as nothing would ever take them from the
  // queue.
  void pass(const Change& change) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->sink)
      hand(*shared_->sink, change);
    else if (!shared_->stopped && !shared_->gone)
      shared_->waiting.push_back(change);
  }

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
} // namespace

std::unique_ptr<ToneSink> makeLateSound(std::function<std::unique_ptr<ToneSink>()> make) {
  return std::make_unique<LateSound>(std::move(make));
}
} // namespace rideo
