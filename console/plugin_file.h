#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// A plugin of the program, found next to the executable itself or where the install puts
// it, never through a search path or the current folder.
struct LoadedPlugin {
  const void* entry = nullptr; // what its entry point gave
  std::string failure;         // why it did not load, until told
  void* library = nullptr;     // for dlclose, once a plugin is done with for good
  bool absent = false;         // neither place holds the file
};

namespace PluginFile {
// Loads `file` and calls its entry point `symbol`, a function without arguments that
// gives a pointer to the plugin's table of operations.
LoadedPlugin load(const char* file, const char* symbol);
} // namespace PluginFile

// A plugin loaded at its first use, once for the whole program, whose entry point gives
// an `Entry`; why it did not load is told once.
template <class Entry> class OncePlugin {
public:
  constexpr OncePlugin(const char* file, const char* symbol) : file_(file), symbol_(symbol) {}
  // What the entry point gave, or null.
  const Entry* entry() {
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
