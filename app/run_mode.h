#pragma once

namespace rideo {

// What a run of the program does: ride, or one of the commands that print and end.
enum class RunMode { Program, Help, Version, Report, History, Progress, ExportFit, Heart };
} // namespace rideo
