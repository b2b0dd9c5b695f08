#pragma once
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace rideo {

// The build a plugin comes from, the first member of every plugin's entry table, so that
// the loader reads it before it trusts the rest of the table.
struct PluginBuild {
  const char* id;
};

// A plugin of the program, found next to the executable itself or where the install puts
// it, never through a search path or the current folder.
struct LoadedPlugin {
  const void* entry = nullptr; // what its entry point gave
  std::string failure;         // why it did not load, until told
  void* library = nullptr;     // for dlclose, once a plugin is done with for good
  bool absent = false;         // neither place holds the file
};

namespace PluginFile {
// This build's identity: its version, a hash of its settings and the C++ runtime.
extern const char ThisBuild[];
// Loads `file` and calls its entry point `symbol`, a function without arguments that
// gives a pointer to the plugin's table of operations, whose first member is a
// PluginBuild. A plugin of another build is refused, and closed again.
LoadedPlugin load(const char* file, const char* symbol);
// Plugins are loaded from `folder` (ending in '/') alone from now on: for the build's
// programs other than the program itself, before their first load.
void loadFrom(std::string folder);
} // namespace PluginFile

// A plugin loaded at its first use, once for the whole program, whose entry point gives
// an `Entry`; why it did not load is told once.
template <class Entry> class OncePlugin {
public:
  constexpr OncePlugin(const char* file, const char* symbol) : file_(file), symbol_(symbol) {}
  // What the entry point gave, or null.
  const Entry* entry() {
    static_assert(std::is_standard_layout_v<Entry> && offsetof(Entry, build) == 0,
                  "the loader reads the build first in the entry table");
    std::lock_guard lock(mutex_);
    if (!loaded_)
      loaded_ = PluginFile::load(file_, symbol_);
    return static_cast<const Entry*>(loaded_->entry);
  }
  // Why it did not load, the first time asked after its load; empty otherwise.
  std::string takeFailure() {
    std::lock_guard lock(mutex_);
    return loaded_ ? std::exchange(loaded_->failure, {}) : std::string{};
  }

private:
  const char* file_;
  const char* symbol_;
  std::mutex mutex_;
  std::optional<LoadedPlugin> loaded_;
};
} // namespace rideo
