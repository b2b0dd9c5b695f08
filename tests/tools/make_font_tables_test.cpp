/*
 * Runs the font table tool as a separate process on a folder of gzipped fonts, one of which has
 * been spoiled, and checks how it fails. For each case a new fixture copies the good fonts, a
 * function removes or rewrites one of them, and the tool's exit status and printed text come back
 * through a pipe. A failure must exit with 1, print one exact line naming the file and leave no
 * output file. The byte and gzip helpers let the damage fall either in the compressed data or in
 * the font it unpacks to.
 */
#include "tests/support/test_paths.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {
const char* const Fonts[] = {"cp865-8x8", "cp850-8x8", "cp865-8x16", "cp850-8x16"};

// A copy of the console fonts the tables are made from, removed with the fixture.
struct FontFolder {
  // Must stay above fonts: members are initialised in the order of declaration, and fonts is built
  // from root.
  fs::path root = TestPaths::freshFolder("font-tables");
  fs::path fonts = root / "fonts";
  FontFolder() {
    fs::create_directory(fonts);
    for (const char* font : Fonts)
      fs::copy_file(fs::path(RIDEO_FONT_FOLDER) / (std::string(font) + ".psf.gz"),
                    fonts / (std::string(font) + ".psf.gz"));
  }
  ~FontFolder() { fs::remove_all(root); }
};

std::vector<char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeGzip(const fs::path& path, const std::vector<char>& bytes) {
  gzFile file = ::gzopen(path.c_str(), "wb");
  // A failed ASSERT returns from the enclosing function, so this helper has to return void.
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(::gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), int(bytes.size()));
  ::gzclose(file);
}

// Reads until gzread gives 0 at the end or a negative number on an error. A file that does not
// open gives an empty vector.
std::vector<char> gunzip(const fs::path& path) {
  std::vector<char> bytes;
  gzFile file = ::gzopen(path.c_str(), "rb");
  char buffer[4096];
  int got = 0;
  while (file && (got = ::gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  if (file)
    ::gzclose(file);
  return bytes;
}

struct ToolRun {
  int status = -1;
  std::string errors;
};

ToolRun makeTables(const fs::path& fonts, const fs::path& output) {
  // The quotes keep a path with blanks in one piece, and 2>&1 is needed because popen captures
  // standard output only.
  const std::string command =
      std::string(RIDEO_FONT_TOOL) + " '" + fonts.string() + "' '" + output.string() + "' 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    run.errors += buffer;
  const int wait = ::pclose(pipe);
  // pclose gives a wait status, from which the exit code has to be taken. A tool ended by a signal
  // gives -1, so a crash does not pass for the expected 1.
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return run;
}

TEST(MakeFontTables, ABadOrMissingFontStopsTheBuildNamingTheFile) {
  struct Case {
    const char* name;
    const char* font;
    void (*spoil)(const fs::path& file);
    const char* message;
  };
  const Case cases[] = {
      {"missing", "cp850-8x16", [](const fs::path& file) { fs::remove(file); },
       "cannot read {} (is console-data installed?)"},
      {"not a font", "cp865-8x8",
       [](const fs::path& file) {
         // The gzip layer is valid here, so it is the content that has to be refused.
         writeGzip(file, {'h', 'e', 'l', 'l', 'o'});
       },
       "{} is not a PSF1 font"},
      {"other height", "cp865-8x16",
       [](const fs::path& file) {
         fs::copy_file(fs::path(RIDEO_FONT_FOLDER) / "cp865-8x14.psf.gz", file,
                       fs::copy_options::overwrite_existing);
       },
       "{} has glyphs 14 rows high, not 16"},
      {"cut short", "cp850-8x8",
       [](const fs::path& file) {
         std::vector<char> bytes = gunzip(file);
         // The 4 header bytes and 255 glyphs of 8 rows make 2044 bytes, one glyph short of 256.
         bytes.resize(4 + 255 * 8);
         writeGzip(file, bytes);
       },
       "{} holds fewer than 256 glyphs"},
      {"damaged", "cp865-8x16",
       [](const fs::path& file) {
         std::vector<char> bytes = readBytes(file);
         // Inverts 16 bytes in the middle, which leaves the gzip header at the front intact.
         for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
           bytes[i] = static_cast<char>(~bytes[i]);
         writeBytes(file, bytes);
       },
       "{} is not a readable gzip file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontFolder folder;
    const fs::path file = folder.fonts / (std::string(c.font) + ".psf.gz");
    c.spoil(file);
    const fs::path output = folder.root / "font_tables.cpp";
    const ToolRun run = makeTables(folder.fonts, output);
    std::string message = c.message;
    message.replace(message.find("{}"), 2, file.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "make_font_tables: " + message + "\n");
    EXPECT_FALSE(fs::exists(output));
  }
}
} // namespace
