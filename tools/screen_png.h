#pragma once
#include "console/backend/screen.h"
#include <cstdint>
#include <filesystem>
#include <vector>

// A PNG of 8-bit RGB from pixels 0xAARRGGBB, row by row.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint32_t>& argb);
// The screen as the window draws it before scaling (640x400).
void writeScreenPng(const Screen& screen, const std::filesystem::path& path);
