#pragma once
#include "console/tone.h"
#include <sys/types.h>

// Plays what arrives on `socket` until the other end closes it; runs in the helper.
using SoundServer = void (*)(int socket);

// The terminal's sound, played by a child process. The audio libraries (a few dozen
// shared objects) then never enter the terminal program, which stays small, and their
// stalls and messages stay away from the screen. Without a server, or when the child
// cannot start, there is no sound and nothing else changes.
class SoundHelper final : public ToneSink {
public:
  SoundHelper() = default;
  ~SoundHelper() override;
  SoundHelper(const SoundHelper&) = delete;
  SoundHelper& operator=(const SoundHelper&) = delete;

  // Call while the program has no other threads (a child of a threaded program may
  // only exec).
  void start(SoundServer serve);
  // Asks the helper to open the audio device (after the first frame, so the title
  // does not wait for the sound system).
  void open();
  void scheduleTone(const ScheduledTone& tone) override;
  void silence(Nanos at) override;
  // Silences the helper and lets it go; it ends on its own.
  void stop();

  // The helper's process while it runs, else 0.
  pid_t child() const { return child_; }

private:
  void send(const struct ToneMessage& message);

  int socket_ = -1;
  pid_t child_ = 0;
};
