/*
 * Wraps a headless backend with withPhones and follows one phone through coming, watching and
 * leaving. The inner backend shows and sounds throughout, while the hub receives screens and tones
 * only between phoneCame and phoneLeft. Keys pushed into the hub come out of the wrapper's
 * nextEvent.
 */
#include "console/backends/headless/headless_backend.h"
#include "web/phone_backends.h"
#include "web/phone_hub.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
// The phones beside another front end: while none watches, the ride's thread hands the
// server nothing; one that comes gets the screen shown then, and everything after.
TEST(PhonesBeside, OnlyWhileOneWatchesAndTheOneThatComesGetsTheScreenShown) {
  PhoneHub hub;
  auto headless = std::make_unique<HeadlessBackend>(LocalDateTime{2026, 12, 23, 10, 0, 0, 0});
  // Taken before the pointer is moved into the wrapper; moving the pointer does not move the
  // backend it owns.
  HeadlessBackend& inner = *headless;
  const std::unique_ptr<Backend> backend = withPhones(std::move(headless), hub);
  Screen screen;
  Screen got;
  std::uint64_t seen = 0;
  const ScheduledTone click{1000, 1000.0, true, 0, 10};

  screen.version = 1;
  backend->present(screen);
  backend->speaker().scheduleTone(click);
  EXPECT_FALSE(hub.takeScreen(got, seen));
  EXPECT_TRUE(hub.takeSounds().empty());
  EXPECT_EQ(inner.screen().version, 1u);
  EXPECT_EQ(inner.tones().size(), 1u);

  hub.phoneCame();
  // A phone's arrival is not input, so the wait gives no event. Nothing was presented since the
  // phone came, so the version 1 taken next must be the screen shown before.
  EXPECT_EQ(backend->nextEvent(backend->monotonicNow() + NanosPerSecond), std::nullopt);
  ASSERT_TRUE(hub.takeScreen(got, seen));
  EXPECT_EQ(got.version, 1u);
  screen.version = 2;
  screen.cell(1, 1).ch = 'A';
  backend->present(screen);
  ASSERT_TRUE(hub.takeScreen(got, seen));
  EXPECT_EQ(got.cell(1, 1).ch, 'A');
  backend->speaker().scheduleTone(click);
  EXPECT_EQ(hub.takeSounds().size(), 1u);
  hub.push({InputEvent::Kind::Key, Keys::Enter});
  const std::optional<InputEvent> key = backend->nextEvent(backend->monotonicNow());
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, Keys::Enter);

  hub.phoneLeft();
  screen.version = 3;
  backend->present(screen);
  EXPECT_FALSE(hub.takeScreen(got, seen));
}
} // namespace
