#pragma once

namespace rideo {

// The warning and disclaimer in white on red with its alert; returns after Enter, with
// the screen cleared in blue.
void showHealthWarning();
} // namespace rideo
