#include "console/backends/terminal/sound_helper.h"
#include "console/tone_link.h"
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The child must neither touch the terminal nor run the parent's handlers: its standard
// streams go to /dev/null and every signal is back to its default.
void becomeHelper(int socket, pid_t parent, SoundServer serve) {
  for (int sig = 1; sig < NSIG; ++sig)
    ::signal(sig, SIG_DFL);
  ::signal(SIGINT, SIG_IGN); // Ctrl+C is the program's to act on
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Ends with the parent even when the parent is killed outright.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent)
    ::_exit(0);
  int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int fd = 0; fd <= 2; ++fd)
      ::dup2(null, fd);
    if (null > 2)
      ::close(null);
  }
  try {
    serve(socket);
  } catch (...) {
  }
  ::_exit(0);
}
} // namespace

void SoundHelper::start(SoundServer serve) {
  if (!serve || child_ != 0)
    return;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
    return;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    becomeHelper(ends[1], parent, serve);
  }
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return;
  }
  socket_ = ends[0];
  child_ = pid;
}

void SoundHelper::send(const ToneMessage& message) {
  // A helper that has gone or stalls loses tones; every timing is kept here either way.
  if (socket_ >= 0)
    ToneLink::send(socket_, message);
}

void SoundHelper::open() {
  send({ToneMessage::Kind::Open, {}, 0});
}

void SoundHelper::scheduleTone(const ScheduledTone& tone) {
  send({ToneMessage::Kind::Tone, tone, 0});
}

void SoundHelper::silence(Nanos at) {
  send({ToneMessage::Kind::Silence, {}, at});
}

void SoundHelper::stop() {
  if (socket_ < 0)
    return;
  send({ToneMessage::Kind::Stop, {}, 0});
  ::close(socket_);
  socket_ = -1;
}

SoundHelper::~SoundHelper() {
  stop();
  // Reaped when it has already gone; otherwise it ends by itself moments later.
  if (child_ != 0 && ::waitpid(child_, nullptr, WNOHANG) == child_)
    child_ = 0;
}
