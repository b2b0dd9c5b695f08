#include "bench/play_folder.h"
#include "console/backends/headless/headless_backend.h"
#include "program/program.h"
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

using namespace rideo;

// The whole program through a 25-minute plan (level 12) on the virtual clock: the title,
// the warning, the choice, S, the count-down, 3960 quarter-steps, the save and X.
namespace {
constexpr int PlanMinutes = 25;
constexpr int QuarterSteps = 120 * (PlanMinutes + 8);
constexpr int PulseChecks = (PlanMinutes + 1) / 2;

// Level 12 with a workout yesterday, so no decay brings it down.
void writeRider() {
  std::string record(74, ' ');
  record.replace(0, 5, "Bench");
  record.replace(20, 10, "12-01-2026");
  record[30] = 40, record[31] = 0;
  record[32] = 12, record[33] = 0;
  record.replace(34, 10, "12-22-2026");
  std::ofstream("spinlog.dat", std::ios::binary | std::ios::trunc) << record;
}

void wholePlanHeadless(benchmark::State& state) {
  PlayFolder::enter();
  int clicks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writeRider();
    HeadlessBackend backend;
    backend.type("\r1\rS\r");
    backend.at(3 + 9 + 17 + QuarterSteps * 0.5 + 60);
    backend.type("X\r");
    state.ResumeTiming();
    const int status = runProgram(backend);
    state.PauseTiming();
    clicks = 0;
    for (const ScheduledTone& tone : backend.tones())
      clicks += tone.requestedHz == 50;
    if (status != 0 || clicks != QuarterSteps - 4 * PulseChecks) {
      state.SkipWithError("the 25-minute plan did not run to its end");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["quarter_steps"] = clicks + 4 * PulseChecks;
}
BENCHMARK(wholePlanHeadless)->Name("WholePlan/25min_headless")->Unit(benchmark::kMillisecond);
} // namespace
