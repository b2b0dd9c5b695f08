/*
 * Draws the fixed parts of the workout display: the course strip with its posts, ticks and rider,
 * then the banners around it. The order matters, as the text viewport is widened for the banners
 * and narrowed again at the end.
 */
#include "screens/workout_screen.h"
#include "console/console.h"
#include "console/graphics_screen.h"
#include "screens/course_geometry.h"
#include <string_view>

namespace rideo {

namespace {
constexpr std::string_view TopBanner =
    ">>>>>>>>>>>>>>>>>>>>>> Quillex Systems * RIDEOMETRICS  V1.0 <<<<<<<<<<<<<<<<<<<<";
constexpr std::string_view CourseBanner =
    ">>>> S >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> * <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< F <<";
static_assert(TopBanner.size() == 80 && CourseBanner.size() == 80);

constexpr std::uint16_t Solid = 0xFFFF;
constexpr std::uint16_t Dotted = 0xCCCC;
constexpr int TickColour = 14;

void tick(double x, std::uint16_t pattern) {
  const auto column = static_cast<float>(x);
  GraphicsScreen::line(column, 0, column, 50, TickColour, pattern);
}

// One tick per course minute: solid at the phase changes, dotted every two minutes.
void drawTicks(std::int16_t start, std::int16_t finish, std::int16_t workoutMinutes) {
  // The course spans the workout plus four minutes at each end. From 0 to 560 with 20 minutes, one
  // minute is 560 / 28 = 20 pixels and the solid ticks fall at 80 and 480.
  const double minuteWidth = static_cast<double>(finish - start) / (workoutMinutes + 8);
  tick(start + 4 * minuteWidth, Solid);
  tick(start + (workoutMinutes + 4) * minuteWidth, Solid);
  // With an even workout the last dotted tick falls on the second solid one.
  for (int minute = 6; minute <= workoutMinutes + 4; minute += 2) {
    tick(start + minute * minuteWidth, Dotted);
  }
}
} // namespace

void drawWorkoutScreen(std::int16_t start, std::int16_t finish, std::int16_t workoutMinutes,
                       const RiderFrames& frames) {
  Console::clear(ClearScope::Graphics);
  Console::clear(ClearScope::Text);
  GraphicsScreen::enter();
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  GraphicsScreen::fillBox(start, 0, start + 4, 50, 2);
  GraphicsScreen::fillBox(finish, 0, finish - 4, 50, 4);
  // Also keeps the divisor in drawTicks above zero.
  if (workoutMinutes > 0) {
    drawTicks(start, finish, workoutMinutes);
  }
  // With XOR, putting the same image here again erases it.
  GraphicsScreen::putImage(0, CourseY, imageOf(frames[3]), PutMode::Xor);
  Console::setColors(15, 1);
  // Rows 1 and 9 lie above the text viewport of a redraw.
  Console::setTextViewport(1, 25);
  Console::locate(1);
  Console::printLine(TopBanner);
  Console::locate(9);
  Console::printLine(CourseBanner);
  Console::setTextViewport(10, 25);
}
} // namespace rideo
