#include "console/system/plugin_file.h"

using namespace rideo;

// The tests and benchmarks load the plugins of their own build, from the build folder
// where they are made, before anything asks for one.
namespace {
[[maybe_unused]] const bool fromTheBuild = (PluginFile::loadFrom(RIDEO_PLUGIN_FOLDER), true);
} // namespace
