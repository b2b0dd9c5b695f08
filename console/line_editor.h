#pragma once
#include "console/backend/key.h"
#include <cstddef>
#include <string>

namespace rideo {

// The line editor's state and key rules, apart from the screen.
struct LineEditor {
  static constexpr std::size_t MaxLength = 255;
  std::string text;       // code page 437 codes
  std::size_t cursor = 0; // 0 to text.size()
  bool insert = false;    // overwrite at the start of every entry
};

enum class EditOutcome { Changed, Done, Beep, Break, Ignored };

namespace LineEditing {
EditOutcome apply(LineEditor& editor, Key key);
} // namespace LineEditing
} // namespace rideo
