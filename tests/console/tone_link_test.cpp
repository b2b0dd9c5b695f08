/*
 * Checks tone messages sent as raw structs over a local socket pair. A receive gives back one
 * whole message, or nothing when the peer has gone or the bytes do not form a valid message.
 * Sending must report failure at once rather than block or raise a signal.
 */
#include "console/tone_link.h"
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// Owns both ends of a pair; -1 marks an end already closed, so the destructor does not close it
// twice. SOCK_SEQPACKET keeps message boundaries, so one send matches one receive.
struct Link {
  int ends[2] = {-1, -1};
  Link() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0); }
  ~Link() {
    for (int fd : ends)
      if (fd >= 0)
        ::close(fd);
  }
  void closeEnd(int i) {
    ::close(ends[i]);
    ends[i] = -1;
  }
};

ScheduledTone aTone() {
  ScheduledTone tone;
  tone.requestedHz = 440;
  // A whole divisor of 2711 gives about 440.13 Hz, so this field differs from the requested 440
  // and a mix-up would show.
  tone.producedHz = 1193180.0 / 2711;
  tone.audible = true;
  tone.start = 123'456'789'000;
  tone.steps = 330;
  return tone;
}

TEST(ToneLink, CarriesEveryKindOfMessageWhole) {
  Link link;
  ScheduledTone pause = aTone();
  pause.requestedHz = 20000;
  pause.audible = false;
  const std::vector<ToneMessage> sent = {{ToneMessage::Kind::Open, {}, 0},
                                         {ToneMessage::Kind::Tone, aTone(), 0},
                                         {ToneMessage::Kind::Tone, pause, 0},
                                         {ToneMessage::Kind::Silence, {}, 987'654'321},
                                         {ToneMessage::Kind::Stop, {}, 0}};
  // All are queued before any is read, which checks order and boundaries too.
  for (const ToneMessage& m : sent)
    ASSERT_TRUE(ToneLink::send(link.ends[0], m));
  for (const ToneMessage& m : sent) {
    auto got = ToneLink::receive(link.ends[1]);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, m.kind);
    EXPECT_EQ(got->at, m.at);
    EXPECT_EQ(got->tone.requestedHz, m.tone.requestedHz);
    EXPECT_EQ(got->tone.producedHz, m.tone.producedHz);
    EXPECT_EQ(got->tone.audible, m.tone.audible);
    EXPECT_EQ(got->tone.start, m.tone.start);
    EXPECT_EQ(got->tone.steps, m.tone.steps);
  }
}

TEST(ToneLink, EndsWhenTheSenderHasGone) {
  Link link;
  ASSERT_TRUE(ToneLink::send(link.ends[0], {ToneMessage::Kind::Open, {}, 0}));
  link.closeEnd(0);
  EXPECT_TRUE(ToneLink::receive(link.ends[1])); // what was sent still arrives
  EXPECT_FALSE(ToneLink::receive(link.ends[1]));
}

TEST(ToneLink, RefusesWhatIsNotAMessage) {
  ToneMessage bad{ToneMessage::Kind::Tone, aTone(), 0};
  std::vector<unsigned char> wrongKind(sizeof(ToneMessage));
  std::memcpy(wrongKind.data(), &bad, sizeof bad);
  // The kind lies at the start of the message, and 9 is none of its values.
  wrongKind[0] = 9;
  std::vector<unsigned char> notABool(wrongKind);
  notABool[0] = static_cast<unsigned char>(ToneMessage::Kind::Tone);
  // The kind is valid again here, so the refusal must come from the flag: a bool may only hold 0
  // or 1, and reading another value as one is undefined.
  notABool[offsetof(ToneMessage, tone) + offsetof(ScheduledTone, audible)] = 7;
  // Too short, 8 bytes too long, a bad kind, and a bad flag.
  const std::vector<std::vector<unsigned char>> cases = {
      {1, 2, 3}, std::vector<unsigned char>(sizeof(ToneMessage) + 8), wrongKind, notABool};
  for (const auto& bytes : cases) {
    // A new pair for each case, so no leftover bytes reach the next.
    Link link;
    ASSERT_EQ(::send(link.ends[0], bytes.data(), bytes.size(), 0),
              static_cast<ssize_t>(bytes.size()));
    EXPECT_FALSE(ToneLink::receive(link.ends[1])) << bytes.size() << " bytes";
  }
}

TEST(ToneLink, SendingToAGoneOrStalledPeerNeitherWaitsNorKills) {
  Link gone;
  gone.closeEnd(1);
  // Without MSG_NOSIGNAL this would end the test program with SIGPIPE.
  EXPECT_FALSE(ToneLink::send(gone.ends[0], {ToneMessage::Kind::Open, {}, 0}));

  Link stalled; // nobody reads: the socket's buffer fills and then refuses
  bool refused = false;
  // The bound ends the loop even if no send is ever refused; a send that waited would hang here.
  for (int i = 0; i < 100000 && !refused; ++i)
    refused = !ToneLink::send(stalled.ends[0], {ToneMessage::Kind::Tone, aTone(), 0});
  EXPECT_TRUE(refused);
}
} // namespace
