/*
 * Reads the built program and its SDL plugin as raw bytes and searches them for console font
 * names.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// The installed program draws its characters where no console fonts are installed.
namespace {
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BuiltInFonts, NeitherTheProgramNorItsPluginNamesAFontFile) {
  const std::filesystem::path program = RIDEO_BINARY;
  for (const std::filesystem::path& file :
       {program, program.parent_path() / "rideometrics-sdl.so"}) {
    const std::string bytes = readBytes(file);
    // An unreadable file comes back as empty text, in which the search would find nothing and
    // pass.
    ASSERT_FALSE(bytes.empty()) << file;
    for (const char* name : {"consolefonts", ".psf"})
      EXPECT_EQ(bytes.find(name), std::string::npos) << file << " holds " << name;
  }
}
} // namespace
