/*
 * Loads the PNG plugin from a folder prepared for each case and checks whether the loader accepts
 * it. A case's place function fills the folder and returns the exact failure text to expect, empty
 * for success. The test then points the loader at that folder, loads, and compares the failure,
 * the absent flag, the entry and whether the file is still mapped.
 */
#include "console/png_plugin_api.h"
#include "console/system/plugin_file.h"
#include "tests/support/other_build.h"
#include "tests/support/test_paths.h"
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace rideo;

// The loader takes a plugin of its own build only, whatever else its folder holds; the PNG
// plugin stands for them all.
namespace {
namespace fs = std::filesystem;

// The loader looks in `folder` while the guard lives, in the build's folder again after.
struct LoadingFrom {
  explicit LoadingFrom(const fs::path& folder) { PluginFile::loadFrom(folder.string() + "/"); }
  // The folder is set for the whole process, so without this later tests would load from the
  // case's folder.
  ~LoadingFrom() { PluginFile::loadFrom(RIDEO_PLUGIN_FOLDER); }
};

// Linux lists each file mapped into the process here by its full path, so a copy loaded from
// another folder does not count.
bool mapped(const fs::path& file) {
  std::ifstream in("/proc/self/maps");
  std::stringstream maps;
  maps << in.rdbuf();
  return maps.str().find(file.string()) != std::string::npos;
}

struct Case {
  const char* name;
  // Puts the folder's rideometrics-png.so, if any; gives the failure expected of it.
  std::string (*place)(const fs::path& file);
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

std::string anotherBuild(const fs::path& file, OtherBuild::Difference difference) {
  // The same id goes into the copied plugin and the expected message, so the two must agree.
  const std::string id = OtherBuild::identity(difference);
  OtherBuild::copyPlugin(PngPluginFile, file, id);
  return file.string() + " is from another build (its build: " + id +
         "; the program's: " + PluginFile::ThisBuild + ")";
}

const Case Cases[] = {
    {"ThisBuild",
     [](const fs::path& file) {
       fs::copy_file(std::string(RIDEO_PLUGIN_FOLDER) + PngPluginFile, file);
       return std::string();
     }},
    {"Absent",
     [](const fs::path& file) {
       // Nothing is copied here, which is what makes the test expect the absent flag.
       return std::string(PngPluginFile) + " is not in " + file.parent_path().string() + "/";
     }},
    {"AnotherBuildsHash",
     [](const fs::path& file) { return anotherBuild(file, OtherBuild::Difference::Hash); }},
    {"AnotherRuntimeLink",
     [](const fs::path& file) { return anotherBuild(file, OtherBuild::Difference::RuntimeLink); }},
};

class PluginFileLoad : public testing::TestWithParam<Case> {};

TEST_P(PluginFileLoad, TakesOnlyAPluginOfItsOwnBuildAndSaysWhyNot) {
  const fs::path folder = TestPaths::freshFolder(std::string("plugin-") + GetParam().name);
  const fs::path file = folder / PngPluginFile;
  // The file has to be in place before the load below.
  const std::string expected = GetParam().place(file);
  LoadingFrom from(folder);
  LoadedPlugin plugin = PluginFile::load(PngPluginFile, PngPluginSymbol);
  EXPECT_EQ(plugin.failure, expected);
  EXPECT_EQ(plugin.absent, !fs::exists(file));
  if (!expected.empty()) {
    EXPECT_EQ(plugin.entry, nullptr);
    EXPECT_FALSE(mapped(file)) << "a refused plugin is closed again";
    return;
  }
  // Stops the test on null, because the entry is dereferenced next. The library stays open after a
  // successful load, so the mapping is checked before dlclose.
  ASSERT_NE(plugin.entry, nullptr);
  const auto* entry = static_cast<const PngPluginEntry*>(plugin.entry);
  EXPECT_STREQ(entry->build.id, PluginFile::ThisBuild);
  EXPECT_TRUE(mapped(file));
  ::dlclose(plugin.library);
}

INSTANTIATE_TEST_SUITE_P(PluginFile, PluginFileLoad, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
