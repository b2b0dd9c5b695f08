#pragma once
#include <filesystem>

// A fresh folder holding our picture file, made the current directory for the benchmarks
// (the program reads and writes its files there). Removed at exit.
namespace PlayFolder {
const std::filesystem::path& enter();
} // namespace PlayFolder
