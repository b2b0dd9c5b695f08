/*
 * Fills the four frames from one file read straight through, so the order of the calls decides
 * which values each frame gets.
 */
#include "screens/rider_frames.h"
#include "console/fatal.h"
#include "console/number_file.h"

namespace rideo {

namespace {
void readFrame(RiderFrame& frame, std::int16_t wordsPerFrame) {
  // Checked first because the loop indexes without a bounds check; a smaller count leaves the
  // frame's tail unchanged.
  if (wordsPerFrame > static_cast<std::int16_t>(frame.size())) {
    fail("Subscript out of range", Where::current());
  }
  for (std::int16_t i = 0; i < wordsPerFrame; ++i) {
    frame[static_cast<std::size_t>(i)] = NumberFile::readInteger();
  }
}
} // namespace

void loadRiderFrames(RiderFrame& frame1, RiderFrame& frame2, RiderFrame& frame3, RiderFrame& frame4,
                     std::int16_t wordsPerFrame) {
  NumberFile::open(RiderPictureFile);
  readFrame(frame1, wordsPerFrame);
  readFrame(frame2, wordsPerFrame);
  readFrame(frame3, wordsPerFrame);
  readFrame(frame4, wordsPerFrame);
  NumberFile::close();
}
} // namespace rideo
