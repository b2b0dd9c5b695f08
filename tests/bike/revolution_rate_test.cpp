#include "bike/revolution_rate.h"
#include "bike/wheel_speed.h"
#include "tests/bike/revolution_printing.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace rideo;

namespace {
struct Pair {
  const char* name;
  RevolutionFormat format;
  RevolutionData previous, current;
  std::optional<double> rpm;
  friend void PrintTo(const Pair& c, std::ostream* os) { *os << c.name; }
};

class RpmBetween : public testing::TestWithParam<Pair> {};

TEST_P(RpmBetween, CountsRevolutionsOverTheEventTime) {
  const Pair& pair = GetParam();
  EXPECT_EQ(rpmBetween(pair.previous, pair.current, pair.format, 250), pair.rpm);
}

// 3 revolutions in 2048 ticks of 1/1024 s: 90 rpm, wherever the counter and the clock stand.
INSTANTIATE_TEST_SUITE_P(
    Pairs, RpmBetween,
    testing::Values(
        Pair{"Ninety", CscCrankFormat, {100, 0}, {103, 2048}, 90.0},
        Pair{"CounterRollsOver", CscCrankFormat, {65534, 1000}, {1, 3048}, 90.0},
        Pair{"TimeRollsOver", CscCrankFormat, {100, 64512}, {103, 1024}, 90.0},
        Pair{"BothRollOver", PowerCrankFormat, {65535, 65000}, {2, 1512}, 90.0},
        Pair{"WideCounterRollsOver", CscWheelFormat, {0xfffffffe, 0}, {1, 2048}, 90.0},
        // 1 - 65535 is 2 revolutions on a 16-bit counter, billions on a 32-bit one.
        Pair{"NarrowCounterIsNotWide", RevolutionFormat{16, 1024}, {65535, 0}, {1, 1024}, 120.0},
        Pair{"WideCounterIsNotNarrow", CscWheelFormat, {65535, 0}, {1, 1024}, std::nullopt},
        Pair{"TicksOf2048", PowerWheelFormat, {100, 0}, {103, 4096}, 90.0},
        Pair{"SameEventTime", CscCrankFormat, {100, 5000}, {100, 5000}, std::nullopt},
        Pair{"SameTimeOtherCount", CscCrankFormat, {100, 5000}, {101, 5000}, std::nullopt},
        Pair{"TimeWithoutRevolution", CscCrankFormat, {100, 5000}, {100, 6024}, std::nullopt},
        Pair{"CounterReset", CscCrankFormat, {5000, 1000}, {2, 2024}, std::nullopt},
        Pair{"WideCounterReset", CscWheelFormat, {123456, 0}, {2, 1024}, std::nullopt},
        Pair{"Highest", CscCrankFormat, {0, 0}, {25, 6144}, 250.0},
        Pair{"AboveTheHighest", CscCrankFormat, {0, 0}, {251, 61440}, std::nullopt}),
    [](const testing::TestParamInfo<Pair>& info) { return info.param.name; });

constexpr Nanos Second = NanosPerSecond;

// A sample arriving (or, without one, only a look) at `at`, and the rate then.
struct Step {
  Nanos at;
  std::optional<RevolutionData> sample;
  std::optional<double> rpm;
};

void expectSteps(RevolutionRate rate, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.sample)
      stepRevolutionRate(rate, *step.sample, step.at);
    EXPECT_EQ(currentRpm(rate, step.at), step.rpm) << "at " << step.at << " ns";
  }
}

// One revolution a second, then none: the sensor goes on sending its last event.
TEST(RevolutionRate, HoldsAFigureThreeSecondsThenShowsTheStop) {
  expectSteps(crankRevolutionRate(CscCrankFormat),
              {{0, RevolutionData{100, 0}, std::nullopt},
               // Its event may be older than the clock's turn: no figure from the first sample.
               {1 * Second, RevolutionData{101, 1024}, std::nullopt},
               {2 * Second, RevolutionData{102, 2048}, 60.0},
               {3 * Second, RevolutionData{102, 2048}, 60.0},
               {5 * Second - 1, RevolutionData{102, 2048}, 60.0},
               {5 * Second, RevolutionData{102, 2048}, 0.0},
               {9 * Second, std::nullopt, 0.0},
               // The next revolution came 4 s after the last.
               {10 * Second, RevolutionData{103, 6144}, 15.0}});
}

// 120 rpm: two revolutions a second, through the counter's turn and the clock's.
TEST(RevolutionRate, ARideThroughBothRollovers) {
  expectSteps(crankRevolutionRate(CscCrankFormat),
              {{0, RevolutionData{65530, 61440}, std::nullopt},
               {1 * Second, RevolutionData{65532, 62464}, std::nullopt},
               {2 * Second, RevolutionData{65534, 63488}, 120.0},
               {3 * Second, RevolutionData{0, 64512}, 120.0},
               {4 * Second, RevolutionData{2, 0}, 120.0},
               {5 * Second, RevolutionData{4, 1024}, 120.0}});
}

// The sensor restarted its count: no figure from the jump, the last one holds meanwhile.
TEST(RevolutionRate, ACounterResetGivesNoFigure) {
  expectSteps(crankRevolutionRate(CscCrankFormat),
              {{0, RevolutionData{5000, 0}, std::nullopt},
               {1 * Second, RevolutionData{5001, 1024}, std::nullopt},
               {2 * Second, RevolutionData{5002, 2048}, 60.0},
               {3 * Second, RevolutionData{0, 3072}, 60.0},
               {4 * Second, RevolutionData{1, 4096}, 60.0},
               {5 * Second, RevolutionData{2, 5120}, 60.0}});
}

// 70 s without a revolution turns the clock past a whole 64 s: the event times alone would
// say 6 s, 10 rpm.
TEST(RevolutionRate, NoFigureAcrossAPauseTheClockMayHaveTurnedIn) {
  std::vector<Step> steps{{0, RevolutionData{100, 0}, std::nullopt},
                          {1 * Second, RevolutionData{101, 1024}, std::nullopt},
                          {2 * Second, RevolutionData{102, 2048}, 60.0}};
  for (Nanos at = 3 * Second; at < 72 * Second; at += Second)
    steps.push_back({at, RevolutionData{102, 2048}, at < 5 * Second ? 60.0 : 0.0});
  steps.push_back({72 * Second, RevolutionData{103, 8192}, 0.0});
  steps.push_back({73 * Second, RevolutionData{104, 9216}, 60.0});
  expectSteps(crankRevolutionRate(CscCrankFormat), steps);
}

TEST(RevolutionRate, CadenceAboveTheHighestIsNoFigure) {
  expectSteps(crankRevolutionRate(CscCrankFormat),
              {{0, RevolutionData{0, 0}, std::nullopt},
               {1 * Second, RevolutionData{4, 1024}, std::nullopt},
               {2 * Second, RevolutionData{8, 2048}, 240.0},
               {3 * Second, RevolutionData{13, 3072}, 240.0}});
}
} // namespace
