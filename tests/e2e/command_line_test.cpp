/*
 * Runs the built program with chosen arguments, folder and environment, and checks its exit
 * status, both output streams and the files it leaves. Most tests go through runBinary, which has
 * no terminal and waits for the end; the last one drives the full screen in a pseudo-terminal.
 * Each test works in a fresh folder owned by an object that deletes it on return, also after a
 * failed ASSERT. A folder still empty at the end shows that a run left nothing there.
 */
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/safe_text.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

// The real program's command line: what it prints, where it runs, what it leaves.
namespace {
namespace fs = std::filesystem;

struct Place {
  explicit Place(const std::string& name) : root(TestPaths::freshFolder(name)) {}
  ~Place() { fs::remove_all(root); }
  fs::path root;
};

// A final newline adds no empty line: "a\nb\n" gives two lines and "" gives none, so the counts
// below are of real lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
  // The stream closes on return, so the bytes are in the file before the program is started.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(CommandLineRun, VersionAndHelpPrintAndEnd) {
  Place place("cli-version");
  const BinaryRun version = runBinary({"--version"}, place.root);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "rideometrics 1.0.0\n");
  EXPECT_EQ(version.error, "");

  const BinaryRun help = runBinary({"--help"}, place.root);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.error, "");
  for (const char* part : {"Usage: rideometrics", "--home", "--report", "--json", "--csv",
                           "spinlog.dat", "spinloge.pic", "XDG_DATA_HOME", "Exit status"})
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  EXPECT_TRUE(fs::is_empty(place.root));
}

TEST(CommandLineRun, AnythingElseIsTwoSafeLinesAndStatus2) {
  Place place("cli-refused");
  // An unknown option, a stray argument, --json without --report, --help with company, and an
  // option that carries a terminal title sequence and a raw 0x9B byte.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--x"},
                                             {"spinlog.dat"},
                                             {"--json"},
                                             {"--help", "--home"},
                                             {"--\x1b]0;owned\x07\x9b"}}) {
    const BinaryRun run = runBinary(arguments, place.root);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.output, "");
    const std::vector<std::string> lines = linesOf(run.error);
    // Stops the test here because both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u) << run.error;
    EXPECT_TRUE(lines[0].starts_with("rideometrics: ")) << lines[0];
    EXPECT_TRUE(isSafeText(lines[0])) << lines[0];
    EXPECT_EQ(lines[1], "Try 'rideometrics --help'.");
  }
  EXPECT_TRUE(fs::is_empty(place.root)); // nothing started: no profile file made
}

TEST(CommandLineRun, AReportLeavesTheProfileFileAsItWas) {
  Place place("cli-untouched");
  const fs::path file = place.root / "spinlog.dat";
  std::vector<unsigned char> bytes =
      riderRecord("Ann", 35, 4, "12-01-2026", {"12-22-2026", "12-20-2026"});
  // The file is now 104 bytes, one whole 74-byte record and a 30-byte tail, which a report may
  // neither trim nor complete.
  bytes.resize(74 + 30, 'x'); // a record cut short
  writeBytes(file, bytes);
  // Access before modification, as a reader on a relatime mount would move it.
  const timespec times[2] = {{1'000'000'000, 0}, {1'100'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // Taken after utimensat, because that call itself moves the change time.
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  // The empty string stands for --report alone, the plain form.
  for (const char* form : {"--json", "--csv", ""}) {
    std::vector<std::string> arguments{"--report"};
    if (*form)
      arguments.emplace_back(form);
    const BinaryRun run = runBinary(arguments, place.root);
    EXPECT_EQ(run.status, 0) << form << run.error;
    EXPECT_NE(run.output.find("Ann"), std::string::npos) << form;
  }
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(contentsOf(file), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
  // A program could put the other two times back, but doing so would move the change time to the
  // present; comparing it catches that too.
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  // The profile file is the only entry: no temporary or lock file stays beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(place.root), fs::directory_iterator()), 1);
}

TEST(CommandLineRun, AMissingFileIsAnEmptyReportAndIsNotMade) {
  Place place("cli-missing");
  const BinaryRun run = runBinary({"--report", "--json"}, place.root);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "[]\n");
  EXPECT_EQ(run.error, "");
  EXPECT_TRUE(fs::is_empty(place.root));
}

TEST(CommandLineRun, AFileThatCannotBeReadIsOneLineAndStatus1) {
  Place place("cli-unreadable");
  const fs::path file = place.root / "spinlog.dat";
  struct Case {
    void (*make)(const fs::path& file);
    const char* reason;
  };
  // Each case puts something unreadable at the same path. The symbolic link points at itself, so
  // opening it fails with the loop error.
  std::vector<Case> cases = {
      {[](const fs::path& file) { fs::create_directory(file); }, "it is a folder"},
      {[](const fs::path& file) { fs::create_symlink(file, file); },
       "Too many levels of symbolic links"},
  };
  if (::geteuid() != 0) // the superuser reads what it may not
    cases.push_back({[](const fs::path& file) {
                       std::ofstream(file) << "x";
                       fs::permissions(file, fs::perms::none);
                     },
                     "Permission denied"});
  for (const Case& c : cases) {
    // Clears what the case before made. It removes the link itself rather than following it, and a
    // file without permissions can still go, since deleting needs rights on the folder only.
    fs::remove_all(file);
    c.make(file);
    const BinaryRun run = runBinary({"--report"}, place.root);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error,
              std::string("rideometrics: cannot read 'spinlog.dat': ") + c.reason + "\n");
  }
}

TEST(CommandLineRun, AHomeReportReadsTheXdgDataFolderAndMakesNothing) {
  Place place("cli-home-report");
  const fs::path data = place.root / "data", home = place.root / "home";
  fs::create_directory(place.root / "here");
  // The variable set, the variable removed (a bare name does that in runBinary), and a relative
  // value, which is expected to be ignored in favour of HOME just as if it were absent.
  const struct {
    std::vector<std::string> environment;
    fs::path folder;
  } cases[] = {
      {{"XDG_DATA_HOME=" + data.string(), "HOME=" + home.string()}, data / "rideometrics"},
      {{"XDG_DATA_HOME", "HOME=" + home.string()}, home / ".local/share/rideometrics"},
      {{"XDG_DATA_HOME=relative", "HOME=" + home.string()}, home / ".local/share/rideometrics"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string());
    const std::vector<std::string> arguments{"--report", "--csv", "--home"};
    const BinaryRun none = runBinary(arguments, place.root / "here", c.environment);
    EXPECT_EQ(none.status, 0) << none.error;
    EXPECT_EQ(linesOf(none.output).size(), 1u); // the header alone
    // With no profile to read, not even the folders on the way to it may appear.
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists(home));

    fs::create_directories(c.folder);
    writeBytes(c.folder / "spinlog.dat", riderRecord("Ann", 35, 4, "12-01-2026", {}));
    const BinaryRun one = runBinary(arguments, place.root / "here", c.environment);
    EXPECT_EQ(one.status, 0) << one.error;
    EXPECT_EQ(linesOf(one.output).size(), 2u);
    // The leading newline ties the match to the start of the line after the header.
    EXPECT_TRUE(one.output.find("\n1,Ann,35,4,") != std::string::npos) << one.output;
    EXPECT_FALSE(fs::exists(c.folder / "spinloge.pic"));
    // The second and third cases use the same folder, so a profile left here would spoil the next
    // run that expects none.
    fs::remove_all(data);
    fs::remove_all(home);
  }
  EXPECT_TRUE(fs::is_empty(place.root / "here"));
}

TEST(CommandLineRun, AHomeThatCannotBeMadeIsOneLineAndStatus1) {
  Place place("cli-home-blocked");
  // A plain file stands where a folder is needed, so making rideometrics below it fails whatever
  // the user's rights, the superuser's included.
  std::ofstream(place.root / "data") << "a file";
  const BinaryRun run =
      runBinary({"--home"}, place.root, {"XDG_DATA_HOME=" + (place.root / "data").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "rideometrics: cannot make the folder '" +
                           (place.root / "data/rideometrics").string() + "': Not a directory\n");
  // With both names removed from the environment there is nothing to derive a folder from.
  const BinaryRun homeless = runBinary({"--home"}, place.root, {"XDG_DATA_HOME", "HOME"});
  EXPECT_EQ(homeless.status, 1);
  EXPECT_EQ(linesOf(homeless.error).size(), 1u);
}

TEST(CommandLineRun, TheProgramRunsInTheHomeFolderMadeAndSeeded) {
  Place place("cli-home-run");
  // XDG_DATA_HOME is a bare name here, meant to take it out of the session's environment so that
  // HOME decides the folder.
  PtyLaunch launch{place.root,
                   {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "XDG_DATA_HOME",
                    "HOME=" + (place.root / "home").string()}};
  launch.arguments = {"--home"};
  const fs::path folder = place.root / "home/.local/share/rideometrics";
  {
    PtySession session(launch);
    ASSERT_TRUE(titleToMenu(session));
    session.type("x\r");
    const auto ended = session.waitEnd();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->exited);
    EXPECT_EQ(ended->code, 0);
  }
  for (const fs::path& made :
       {place.root / "home/.local", place.root / "home/.local/share", folder}) {
    // The mask drops the file type bits and leaves the permissions. Each folder made on the way
    // must be open to its owner alone, not just the last one.
    struct stat status {};
    ASSERT_EQ(::stat(made.c_str(), &status), 0) << made;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
  }
  EXPECT_EQ(contentsOf(folder / "spinloge.pic"), contentsOf(RIDEO_PICTURE_FILE));
  EXPECT_EQ(fs::file_size(folder / "spinlog.dat"), 0u); // made by the choice of a rider
  // The start folder stays without a profile: under --home the working folder is not where the
  // file goes.
  EXPECT_FALSE(fs::exists(place.root / "spinlog.dat"));
}
} // namespace
