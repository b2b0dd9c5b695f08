#pragma once
#include <cstdint>

namespace rideo {

// Where the cyclist rides. The workout screen draws the posts; the engine moves each
// frame's left edge from course x 0 to CourseLength, the distance between them.
constexpr std::int16_t CourseStart = 42;
constexpr std::int16_t CourseFinish = 610;
constexpr std::int16_t CourseLength = CourseFinish - CourseStart;
// The course y of every frame's top.
constexpr std::int16_t CourseY = 4;
// The course area: pixel rows 10 to 60 across the whole screen.
constexpr int CourseWidth = 640;
constexpr int CourseHeight = 51;
// A rider frame's words, as they are read and as a put may take them.
constexpr std::int16_t WordsPerFrame = 500;
} // namespace rideo
