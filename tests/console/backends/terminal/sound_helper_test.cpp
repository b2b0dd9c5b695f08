#include "console/backends/terminal/sound_helper.h"
#include "console/tone_link.h"
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Where the stand-in servers, in the helper process, tell the test what they saw.
int reportFd = -1;

bool isDevNull(int fd) {
  struct stat a {
  }, b{};
  // Compares device numbers, so it does not matter how the descriptor was opened. They mean
  // something only for a device, hence the S_ISCHR check.
  return ::fstat(fd, &a) == 0 && ::stat("/dev/null", &b) == 0 && a.st_rdev == b.st_rdev &&
         S_ISCHR(a.st_mode);
}

// Reports its surroundings in one byte, then every message it receives.
void recordingServer(int socket) {
  // With no new action given, this only reads the current one.
  struct sigaction interrupt {};
  ::sigaction(SIGINT, nullptr, &interrupt);
  // Bit 1 is for the streams and bit 2 for SIGINT, so 3 means both hold.
  const char surroundings =
      static_cast<char>((isDevNull(0) && isDevNull(1) && isDevNull(2) ? 1 : 0) |
                        (interrupt.sa_handler == SIG_IGN ? 2 : 0));
  [[maybe_unused]] ssize_t n = ::write(reportFd, &surroundings, 1);
  // Stop is recorded like the rest; the loop ends only when receive returns nothing.
  while (auto message = ToneLink::receive(socket))
    n = ::write(reportFd, &*message, sizeof *message);
}

// Returns at once, so the helper is gone before anything is sent.
void leavingServer(int) {}

void listeningServer(int socket) {
  while (ToneLink::receive(socket)) {
  }
}

struct Report {
  char surroundings = 0;
  std::vector<ToneMessage> messages;
};

// Everything the helper wrote, up to its end (the pipe closes when it exits).
Report readReport(int fd) {
  Report report;
  std::vector<char> bytes;
  char buffer[4096];
  pollfd in{fd, POLLIN, 0};
  // Each wait is at most 10 s, so a helper that hangs yields a partial report, not a stuck test.
  while (::poll(&in, 1, 10000) > 0) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0)
      break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  if (bytes.empty())
    return report;
  report.surroundings = bytes[0];
  // Messages follow the first byte back to back, and an incomplete one at the end is dropped.
  for (std::size_t at = 1; at + sizeof(ToneMessage) <= bytes.size(); at += sizeof(ToneMessage)) {
    ToneMessage m;
    // Copied because an odd offset is not aligned for a ToneMessage.
    std::memcpy(&m, bytes.data() + at, sizeof m);
    report.messages.push_back(m);
  }
  return report;
}

// A child (our own or an orphan we adopted) that ends within a few seconds.
bool endsSoon(pid_t pid) {
  // 500 tries 10 ms apart, about 5 s. Success reaps the child, so a second call for the same pid
  // would return false.
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct ReportPipe {
  int ends[2] = {-1, -1};
  ReportPipe() {
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    reportFd = ends[1];
  }
  // Call this once the child has been forked. While this process holds the write end, readReport
  // sees no end of file and waits out its 10 s.
  void parentDone() {
    ::close(ends[1]);
    // Keeps the destructor from closing the number again.
    ends[1] = -1;
  }
  ~ReportPipe() {
    for (int fd : ends)
      if (fd >= 0)
        ::close(fd);
  }
};

TEST(SoundHelper, PassesTheTimelineInOrderAndEndsAfterStop) {
  ReportPipe pipe;
  SoundHelper helper;
  helper.start(recordingServer);
  pipe.parentDone();
  const pid_t child = helper.child();
  ASSERT_GT(child, 0);
  ScheduledTone tone;
  tone.requestedHz = 800;
  tone.producedHz = 1193180.0 / 1491;
  tone.start = 5'000'000'000;
  tone.steps = 3 * 32;
  helper.open();
  helper.scheduleTone(tone);
  helper.silence(6'000'000'000);
  helper.stop();

  const Report report = readReport(pipe.ends[0]);
  EXPECT_EQ(report.surroundings & 1, 1) << "the helper's standard streams are not /dev/null";
  EXPECT_EQ(report.surroundings & 2, 2) << "Ctrl+C would reach the helper";
  // Must stop the test on failure, as the lines below index four messages.
  ASSERT_EQ(report.messages.size(), 4u);
  EXPECT_EQ(report.messages[0].kind, ToneMessage::Kind::Open);
  EXPECT_EQ(report.messages[1].kind, ToneMessage::Kind::Tone);
  EXPECT_EQ(report.messages[1].tone.requestedHz, 800);
  EXPECT_EQ(report.messages[1].tone.start, tone.start);
  EXPECT_EQ(report.messages[1].tone.steps, tone.steps);
  EXPECT_EQ(report.messages[2].kind, ToneMessage::Kind::Silence);
  EXPECT_EQ(report.messages[2].at, 6'000'000'000);
  EXPECT_EQ(report.messages[3].kind, ToneMessage::Kind::Stop);
  EXPECT_TRUE(endsSoon(child));
}

TEST(SoundHelper, AHelperThatHasGoneCostsNothing) {
  SoundHelper helper;
  helper.start(leavingServer);
  ASSERT_GT(helper.child(), 0);
  // Once the child is reaped, the calls below are sure to find nobody listening.
  ASSERT_TRUE(endsSoon(helper.child()));
  // Each would end the test program with SIGPIPE if the link raised it.
  helper.open();
  helper.scheduleTone({});
  helper.silence(0);
  helper.stop();
  helper.stop();
}

TEST(SoundHelper, WithoutAServerThereIsNoHelper) {
  SoundHelper helper;
  helper.start(nullptr);
  EXPECT_EQ(helper.child(), 0);
  helper.scheduleTone({});
  helper.stop();
}

TEST(SoundHelper, EndsWhenTheProgramIsKilled) {
  // Orphans come to this process, so their end can be seen.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ReportPipe pipe;
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // SIGKILL runs no destructor and sends no Stop, so the helper has to notice the death by
    // itself.
    SoundHelper helper;
    helper.start(listeningServer);
    const pid_t child = helper.child();
    [[maybe_unused]] ssize_t n = ::write(reportFd, &child, sizeof child);
    helper.open();
    ::raise(SIGKILL);
  }
  pipe.parentDone();
  pid_t helperPid = 0;
  ASSERT_EQ(::read(pipe.ends[0], &helperPid, sizeof helperPid),
            static_cast<ssize_t>(sizeof helperPid));
  ASSERT_GT(helperPid, 0);
  int status = 0;
  // After this the helper is an orphan adopted here, which endsSoon needs to be able to wait for
  // it.
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(endsSoon(helperPid)) << "the helper outlived the program";
}
} // namespace
