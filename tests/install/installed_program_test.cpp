/*
 * Runs the installed program in a pseudo-terminal as a user would, from its title to a normal
 * exit, and then inspects the home folder it made. A second test follows the links in the
 * installed documentation. Both find their files relative to the folder of the program named by
 * RIDEO_INSTALLED_PROGRAM, so the layout of the installation is checked along the way.
 */
#include "tests/e2e/pty_session.h"
#include "tests/support/test_paths.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

// The program as installed (by `cmake --install` into a staging folder, or by the
// package), run from a shell with an empty home. Skipped unless RIDEO_INSTALLED_PROGRAM
// names the installed program.
namespace {
namespace fs = std::filesystem;

// Reads bytes unchanged. A file that cannot be opened gives an empty string, so two missing files
// would compare equal; the test therefore asserts first that the installed picture exists.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Setting {
  const char* name;
  bool needsRoot;
  // Joined to the start of the program with &&, so a command that fails keeps the program from
  // starting; "true" stands for nothing to do.
  std::string setUp; // shell commands before the program starts
};

const Setting Settings[] = {
    {"as installed", false, "true"},
    // The fonts are part of the program: with console-data's folder hidden it still draws.
    {"no font files", true,
     "if [ -d /usr/share/consolefonts ]; then mount -t tmpfs none /usr/share/consolefonts; fi"},
};

TEST(InstalledProgram, HomeFolderIsMadeAndSeededAndTakesTheProfileFile) {
  const char* installed = std::getenv("RIDEO_INSTALLED_PROGRAM");
  if (!installed || !*installed)
    GTEST_SKIP() << "RIDEO_INSTALLED_PROGRAM is not set";
  const fs::path program = installed;
  const fs::path picture = program.parent_path() / "../share/rideometrics/spinloge.pic";
  ASSERT_TRUE(fs::is_regular_file(program));
  ASSERT_TRUE(fs::is_regular_file(picture));
  for (const Setting& setting : Settings) {
    SCOPED_TRACE(setting.name);
    // Being root is not enough where mounting is forbidden, as in many containers, so unshare is
    // tried out first. Only this setting is skipped then, not the whole test.
    if (setting.needsRoot &&
        (::geteuid() != 0 || std::system("/usr/bin/unshare --mount true 2>/dev/null") != 0)) {
      std::cerr << "skipped, no mount namespace to be had: " << setting.name << "\n";
      continue;
    }
    const fs::path home = TestPaths::freshFolder("installed-home");
    PtyLaunch launch{TestPaths::freshFolder("installed-start"),
                     {"HOME=" + home.string(), "XDG_DATA_HOME=", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}};
    launch.program = "/usr/bin/unshare";
    // After `sh -c script` the next argument becomes $0, which hands over the program's path
    // without quoting it into the script. exec replaces the shell, so the exit code read below is
    // the program's own. The mount stays inside the namespace that unshare makes.
    launch.arguments = {"--mount", "/bin/sh", "-c", setting.setUp + " && exec \"$0\" --home",
                        program.string()};
    if (!setting.needsRoot) {
      launch.program = "/bin/sh";
      // Drops "--mount" and "/bin/sh", leaving "-c", the script and the program's path for the
      // shell started directly.
      launch.arguments.erase(launch.arguments.begin(), launch.arguments.begin() + 2);
    }
    PtySession s(launch);
    ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990")) << s.output;
    s.type("\r");
    ASSERT_TRUE(s.waitForText(" Select User - "));
    s.type("1\r");
    ASSERT_TRUE(s.waitForText("SELECTION:"));
    s.type("X\r");
    const std::optional<PtyExit> exit = s.waitEnd();
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited);
    EXPECT_EQ(exit->code, 0);

    const fs::path folder = home / ".local/share/rideometrics";
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0) << "no per-user folder";
    // The mask leaves the permission bits alone: the folder must be open to its owner and nobody
    // else.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(fileText(folder / "spinloge.pic"), fileText(picture));
    EXPECT_TRUE(fs::is_regular_file(folder / "spinlog.dat"));
    EXPECT_TRUE(fs::is_empty(launch.folder)) << "wrote to the folder it was started in";
  }
}

// Every page and picture the installed README and its pages link to is installed beside them.
TEST(InstalledProgram, TheReadmesLinksResolveWhereItIsInstalled) {
  const char* installed = std::getenv("RIDEO_INSTALLED_PROGRAM");
  if (!installed || !*installed)
    GTEST_SKIP() << "RIDEO_INSTALLED_PROGRAM is not set";
  const fs::path docs = fs::path(installed).parent_path() / "../share/doc/rideometrics";
  ASSERT_TRUE(fs::is_regular_file(docs / "README.md"));
  std::vector<fs::path> pages{docs / "README.md"};
  for (const auto& entry : fs::directory_iterator(docs / "docs"))
    if (entry.path().extension() == ".md")
      pages.push_back(entry.path());
  // Group 1 is the target without its anchor: "](docs/a.md#top)" gives docs/a.md. Targets with a
  // colon, such as web addresses, and bare "#top" anchors do not match.
  const std::regex link(R"(\]\(([^)#:\s]+)(#[^)]*)?\))");
  int links = 0;
  for (const fs::path& page : pages) {
    const std::string text = fileText(page);
    for (std::sregex_iterator at(text.begin(), text.end(), link), end; at != end; ++at, ++links)
      EXPECT_TRUE(fs::exists(page.parent_path() / (*at)[1].str()))
          << page.filename() << " links to " << (*at)[1];
  }
  // Without this the test would pass if the pattern matched nothing.
  EXPECT_GT(links, 10);
}
} // namespace
