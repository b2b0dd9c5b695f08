/*
 * Drives one speaker from the messages on a socket, handled in order on the calling thread, until
 * a stop message comes or no further message is received.
 */
#include "console/audio/sound_server.h"
#include "console/audio/sdl_speaker.h"
#include "console/host_clock.h"
#include "console/tone_link.h"

extern "C" void rideometricsServeSound(int socket) {
  SdlSpeaker speaker(HostClock::monotonicNow);
  while (auto message = ToneLink::receive(socket)) {
    switch (message->kind) {
    case ToneMessage::Kind::Open:
      speaker.open();
      break;
    case ToneMessage::Kind::Tone:
      speaker.scheduleTone(message->tone);
      break;
    case ToneMessage::Kind::Silence:
      speaker.silence(message->at);
      break;
    case ToneMessage::Kind::Stop:
      speaker.stop();
      return;
    }
  }
  // The destructor stops the speaker again, which then does nothing.
  speaker.stop();
}
