/*
 * Plays a scripted session against a virtual clock and records what the program shows and sounds.
 * Scripting calls stamp events with scriptTime_ and queue them; nextEvent hands them out in that
 * order and is what moves now_, from which localNow derives the date.
 */
#include "console/backends/headless/headless_backend.h"
#include "console/glyphs/cp437.h"
#include <cmath>
#include <ctime>

namespace rideo {

HeadlessBackend::HeadlessBackend(LocalDateTime start, bool interactive)
    : start_(start), interactive_(interactive) {}

void HeadlessBackend::script(InputEvent event) {
  script_.push_back({scriptTime_, event});
}

void HeadlessBackend::type(std::string_view codes) {
  // The cast keeps bytes above 127 positive where char is signed: 0x82 becomes code 130.
  for (char c : codes)
    script({InputEvent::Kind::Key, Keys::character(static_cast<std::uint8_t>(c))});
}
void HeadlessBackend::press(Key key) {
  script({InputEvent::Kind::Key, key});
}
void HeadlessBackend::pressBreak() {
  script({InputEvent::Kind::Break, {}});
}
void HeadlessBackend::pressModifier() {
  script({InputEvent::Kind::ModifierPress, {}});
}
void HeadlessBackend::closeWindow() {
  script({InputEvent::Kind::Quit, {}});
}
void HeadlessBackend::at(double seconds) {
  scriptTime_ = std::llround(seconds * 1e9);
}
void HeadlessBackend::after(double seconds) {
  scriptTime_ += std::llround(seconds * 1e9);
}

const Screen& HeadlessBackend::screen() const {
  return *shown_;
}

std::string HeadlessBackend::row(int row) const {
  std::string out;
  for (int column = 1; column <= Screen::Columns; ++column)
    out += Cp437::utf8(screen().cell(row, column).ch);
  return out;
}

std::string HeadlessBackend::textDump() const {
  std::string out;
  for (int r = 1; r <= Screen::Rows; ++r)
    out += row(r) + "\n";
  return out;
}

void HeadlessBackend::present(const Screen& screen) {
  // The first screen is copied whatever its version, as it could equal that of the blank one held
  // until then.
  if (screen.version != shown_->version || !presented_)
    *shown_ = screen;
  presented_ = true;
  if (onPresent)
    onPresent(screen);
}

std::optional<InputEvent> HeadlessBackend::nextEvent(std::optional<Nanos> deadline) {
  // Only the front event is looked at. With the clock at 2 s and a deadline of 5 s, an event at 3
  // s is returned and the clock stops at 3 s; one at 6 s stays queued and the clock goes to 5 s.
  if (!script_.empty() && (!deadline || script_.front().at <= std::max(now_, *deadline))) {
    now_ = std::max(now_, script_.front().at);
    InputEvent event = script_.front().event;
    script_.pop_front();
    return event;
  }
  if (!deadline)
    throw ScriptEnded{};
  now_ = std::max(now_, *deadline);
  return std::nullopt;
}

LocalDateTime HeadlessBackend::localNow() {
  std::tm start{};
  start.tm_year = start_.year - 1900;
  start.tm_mon = start_.month - 1;
  start.tm_mday = start_.day;
  start.tm_hour = start_.hour;
  start.tm_min = start_.minute;
  start.tm_sec = start_.second;
  // The starting hundredths are added before the split, so they carry: 99 hundredths plus 10 ms
  // make one full second and hundredth 0.
  const Nanos sinceStart = now_ + Nanos{start_.hundredth} * 10'000'000;
  // timegm reads the fields as UTC, so the machine's own time zone and daylight saving cannot
  // shift the result.
  const std::time_t t = ::timegm(&start) + static_cast<std::time_t>(sinceStart / NanosPerSecond);
  std::tm now{};
  ::gmtime_r(&t, &now);
  return {now.tm_year + 1900,
          now.tm_mon + 1,
          now.tm_mday,
          now.tm_hour,
          now.tm_min,
          now.tm_sec,
          static_cast<int>(sinceStart % NanosPerSecond / 10'000'000),
          start_.utcOffsetMinutes};
}

void HeadlessBackend::scheduleTone(const ScheduledTone& tone) {
  tones_.push_back(tone);
}
void HeadlessBackend::silence(Nanos at) {
  silences_.push_back(at);
}
} // namespace rideo
