#include "console/backends/sdl/plugin_loader.h"
#include "console/backends/common/background_thread.h"
#include "console/backends/sdl/plugin_api.h"
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace {
// Beside the executable in the build folder; where the install puts it otherwise.
constexpr const char* InstalledFolder = "../lib/rideometrics/";

struct Loaded {
  const SdlPluginEntry* entry = nullptr;
  std::string failure; // why it did not load, until told
};

std::string executableFolder() {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0)
    return {};
  std::string path(exe, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

Loaded loadPlugin() {
  const std::string folder = executableFolder();
  if (folder.empty())
    return {nullptr, "the program's own folder is unknown, so " + std::string(SdlPluginFile) +
                         " cannot be found"};
  const std::string candidates[] = {folder + SdlPluginFile,
                                    folder + InstalledFolder + SdlPluginFile};
  for (const std::string& path : candidates) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
      continue;
    void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin)
      return {nullptr, ::dlerror()};
    using Entry = const SdlPluginEntry* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(plugin, SdlPluginSymbol));
    if (!entry)
      return {nullptr, ::dlerror()};
    return {entry(), {}};
  }
  return {nullptr, std::string(SdlPluginFile) + " is neither in " + folder + " nor in " +
                       std::filesystem::path(folder + InstalledFolder).lexically_normal().string()};
}

// Loaded once, by whichever of the window and the sound's thread asks first.
std::mutex loadMutex;
std::optional<Loaded> loaded;

const SdlPluginEntry* entry() {
  std::lock_guard lock(loadMutex);
  if (!loaded)
    loaded = loadPlugin();
  return loaded->entry;
}

struct Tone {
  ScheduledTone tone;
};
struct Silence {
  Nanos at;
};
using Change = std::variant<Tone, Silence>;

// Sound from a plugin that is loaded in the background.
class PluginSound final : public ToneSink {
public:
  PluginSound() = default;
  ~PluginSound() override { stop(); }
  PluginSound(const PluginSound&) = delete;
  PluginSound& operator=(const PluginSound&) = delete;

  void open() override {
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->asked || shared_->stopped)
        return;
      shared_->asked = true;
    }
    runInBackground([shared = shared_] { arrive(*shared); });
  }

  void scheduleTone(const ScheduledTone& tone) override { pass(Tone{tone}); }
  void silence(Nanos at) override { pass(Silence{at}); }

  void stop() override {
    std::unique_ptr<ToneSink> sink;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->stopped = true;
      shared_->waiting.clear();
      sink = std::move(shared_->sink);
    }
    if (sink)
      sink->stop();
  }

private:
  struct Shared {
    std::mutex mutex;
    bool asked = false;
    bool gone = false; // no sound to be had
    bool stopped = false;
    std::unique_ptr<ToneSink> sink;
    std::vector<Change> waiting; // until the sink is there
  };

  static void hand(ToneSink& sink, const Change& change) {
    if (auto* tone = std::get_if<Tone>(&change))
      sink.scheduleTone(tone->tone);
    else
      sink.silence(std::get<Silence>(change).at);
  }

  static void arrive(Shared& shared) {
    const SdlPluginEntry* plugin = entry();
    std::unique_ptr<ToneSink> sink = plugin ? plugin->openSound() : nullptr;
    if (sink)
      sink->open();
    std::lock_guard lock(shared.mutex);
    shared.gone = !sink;
    if (shared.stopped || !sink) {
      shared.waiting.clear();
      if (sink)
        sink->stop();
      return;
    }
    for (const Change& change : shared.waiting)
      hand(*sink, change);
    shared.waiting.clear();
    shared.sink = std::move(sink);
  }

  void pass(const Change& change) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->sink)
      hand(*shared_->sink, change);
    else if (!shared_->stopped && !shared_->gone)
      shared_->waiting.push_back(change);
  }

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
} // namespace

namespace SdlPlugin {
std::unique_ptr<Backend> openWindow() {
  const SdlPluginEntry* plugin = entry();
  if (!plugin)
    return nullptr;
  std::string why;
  auto window = plugin->openWindow(why);
  if (!window && !why.empty())
    std::fprintf(stderr, "rideometrics: no window: %s\n", why.c_str());
  return window;
}

std::unique_ptr<ToneSink> openSound() {
  return std::make_unique<PluginSound>();
}

std::string takeLoadFailure() {
  std::lock_guard lock(loadMutex);
  return loaded ? std::exchange(loaded->failure, {}) : std::string{};
}
} // namespace SdlPlugin
