#pragma once
#include "console/backend/screen.h"
#include <string>

using namespace rideo;

// The screen as the window draws it before scaling (640x400), as a PNG. Throws
// std::runtime_error with the reason when the file cannot be written.
void writeScreenPng(const Screen& screen, const std::string& path);
