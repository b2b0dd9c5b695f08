#pragma once
#include "console/backend/backend.h"
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// Scripted keys, a virtual clock that moves only while the program waits, and every
// cell, pixel and tone kept for tests to look at.
class HeadlessBackend final : public Backend, public ToneSink {
public:
  struct ScriptEnded {}; // thrown when the program waits for a key the script lacks

  explicit HeadlessBackend(LocalDateTime start = {2026, 12, 23, 10, 0, 0, 0},
                           bool interactive = true);

  // Script: each byte a key, available from the time of the key scripted before it.
  void type(std::string_view codes);
  void press(Key key);
  void pressBreak();
  void pressModifier();
  void closeWindow();
  // Later scripted events become available no earlier than `seconds` after the start.
  void at(double seconds);
  // Later scripted events become available `seconds` after the one scripted before.
  void after(double seconds);

  // What the program showed last, and what it played.
  const Screen& screen() const;
  std::string row(int row) const; // 80 characters as UTF-8
  std::string textDump() const;   // 25 rows, each followed by a line feed
  const std::vector<ScheduledTone>& tones() const { return tones_; }
  const std::vector<Nanos>& silences() const { return silences_; }
  Nanos now() const { return now_; }
  std::function<void(const Screen&)> onPresent;
  bool restored() const { return restored_; }

  // Backend
  void present(const Screen& screen) override;
  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override;
  Nanos monotonicNow() override { return now_; }
  LocalDateTime localNow() override;
  ToneSink& speaker() override { return *this; }
  bool interactive() override { return interactive_; }
  void restore() override { restored_ = true; }

  // ToneSink
  void scheduleTone(const ScheduledTone& tone) override;
  void silence(Nanos at) override;

private:
  struct Scripted {
    Nanos at;
    InputEvent event;
  };
  void script(InputEvent event);

  LocalDateTime start_;
  bool interactive_;
  std::deque<Scripted> script_;
  Nanos scriptTime_ = 0;
  Nanos now_ = 0;
  std::unique_ptr<Screen> shown_ = std::make_unique<Screen>();
  bool presented_ = false;
  bool restored_ = false;
  std::vector<ScheduledTone> tones_;
  std::vector<Nanos> silences_;
};
} // namespace rideo
