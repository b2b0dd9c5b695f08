/*
 * Runs the whole program on a backend that wraps the headless one and fails on demand, then checks
 * the exit status, the restored display and the last report. The fault stays on once it starts, so
 * showing the report meets it again.
 */
#include "console/backends/headless/headless_backend.h"
#include "console/fatal.h"
#include "program/program.h"
#include <gtest/gtest.h>
#include <new>
#include <regex>
#include <stdexcept>

using namespace rideo;

// The program on a display that fails in the ways a real one can.
namespace {
enum class Fault { None, PresentThrows, PresentOutOfMemory, InputFails };

struct FailingBackend final : Backend {
  HeadlessBackend inner;
  Fault fault = Fault::None;
  int presentsBeforeFault = 0;

  void present(const Screen& screen) override {
    // The count drops with each call and the fault holds from zero down: 0 fails the first present
    // and all later ones, 1 lets one through.
    if (presentsBeforeFault-- <= 0) {
      if (fault == Fault::PresentThrows)
        throw std::runtime_error("display gone");
      if (fault == Fault::PresentOutOfMemory)
        throw std::bad_alloc();
    }
    inner.present(screen);
  }
  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    // Presenting still works with this fault; only input reports a failure.
    if (fault == Fault::InputFails)
      return InputEvent{InputEvent::Kind::Failed, {}};
    return inner.nextEvent(deadline);
  }
  Nanos monotonicNow() override { return inner.monotonicNow(); }
  LocalDateTime localNow() override { return inner.localNow(); }
  ToneSink& speaker() override { return inner.speaker(); }
  bool interactive() override { return true; }
  void restore() override { inner.restore(); }
};

TEST(ProgramEndings, AFailureThatRecursWhileTheReportIsShownEndsWithStatusOne) {
  struct Case {
    const char* name;
    Fault fault;
    const char* line;
  };
  const Case cases[] = {
      {"display throws", Fault::PresentThrows, "Internal error in module SPINLOGE at address "},
      {"no memory", Fault::PresentOutOfMemory, "Out of memory in module SPINLOGE at address "},
      {"input fails", Fault::InputFails, "Device unavailable in module SPINLOGE at address "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailingBackend backend;
    backend.fault = c.fault;
    EXPECT_EQ(runProgram(backend), 1);
    EXPECT_TRUE(backend.inner.restored());
    // regex_match covers the whole report, so nothing may follow the address of two groups of four
    // hex digits.
    EXPECT_TRUE(std::regex_match(std::string(lastReport()),
                                 std::regex(std::string(c.line) + "[0-9A-F]{4}:[0-9A-F]{4}")))
        << lastReport();
  }
}

TEST(ProgramEndings, AFailureAfterTheFirstFrameEndsWithTheReport) {
  FailingBackend backend;
  backend.fault = Fault::PresentThrows;
  backend.presentsBeforeFault = 1; // the title shows, then the display fails
  EXPECT_EQ(runProgram(backend), 1);
  // The throw comes before inner.present, so the wrapped backend has received the first screen and
  // nothing after it.
  EXPECT_NE(backend.inner.textDump().find("RIDEOMETRICS"), std::string::npos);
  EXPECT_TRUE(backend.inner.restored());
  // rfind from position 0 gives 0 only if the report starts with this text.
  EXPECT_EQ(std::string(lastReport()).rfind("Internal error in module SPINLOGE", 0), 0u);
}
} // namespace
