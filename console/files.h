#pragma once

// At most one file is open at a time, of either kind.
namespace Files {
bool anyOpen();
// Closes whatever file is open; the fatal report and the normal end call it.
void closeAll() noexcept;
} // namespace Files
