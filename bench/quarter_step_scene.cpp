/*
 * Draws the workout screen and then plays it one quarter-step at a time. Pictures are put with
 * XOR, so putting the same frame twice at the same place removes it. Hence courseX and q must keep
 * matching what is on the screen between calls, and setUp has to come before draw.
 */
#include "bench/quarter_step_scene.h"
#include "bench/play_folder.h"
#include "console/console.h"
#include "console/graphics_screen.h"
#include "rules/distance.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "workout/phase_panel.h"

using namespace rideo;

namespace {
const RiderFrame& frame(const QuarterStepScene& scene, int number) {
  return scene.frames[static_cast<std::size_t>(number - 1)];
}

void put(const QuarterStepScene& scene, double x, int number) {
  GraphicsScreen::putImage(static_cast<float>(x), CourseY, imageOf(frame(scene, number)),
                           PutMode::Xor);
}
} // namespace

namespace QuarterStep {
void setUp(QuarterStepScene& scene) {
  PlayFolder::enter();
  loadRiderFrames(scene.frames[0], scene.frames[1], scene.frames[2], scene.frames[3],
                  WordsPerFrame);
  drawWorkoutScreen(CourseStart, CourseFinish, scene.plan.minutes, scene.frames);
  scene.courseX = 0.0;
  // For the 6-minute plan this is CourseLength / (120 * 14), a 1680th of the course.
  scene.stepDx = CourseLength / (120.0 * (scene.plan.minutes + 8));
  scene.elapsedSeconds = 0.0f;
  scene.q = 1;
}

void draw(QuarterStepScene& scene) {
  // The frame on the screen is the one before q, and 4 comes before 1.
  const int erased = scene.q == 1 ? 4 : scene.q - 1;
  put(scene, scene.courseX, erased);
  scene.courseX += scene.stepDx;
  scene.elapsedSeconds += 0.5f;
  const float meters = distanceMeters(scene.plan.speed, scene.elapsedSeconds);
  put(scene, scene.courseX, scene.q);
  showPhasePanel(15, 2, "WARM-UP", scene.plan.speed, scene.elapsedSeconds, meters);
  if (scene.q == 4 && scene.courseX + scene.stepDx > CourseLength) {
    // Moves frame 4 back to the start, where the next call, with q at 1, will erase it.
    put(scene, scene.courseX, 4);
    put(scene, 0.0, 4);
    scene.courseX = 0.0;
    scene.elapsedSeconds = 0.0f;
  }
  scene.q = scene.q % 4 + 1;
}
} // namespace QuarterStep
