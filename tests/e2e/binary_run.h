#pragma once
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// What the real program printed and how it ended, run to its end without a terminal.
struct BinaryRun {
  int status = -1; // the exit status; -1 when it did not exit
  std::string output, error;
};

// Runs the built program (or `binary`) with `arguments` in `folder`, standard input from
// /dev/null. `environment` entries NAME=value replace the inherited ones; a bare NAME
// removes one.
inline BinaryRun runBinary(const std::vector<std::string>& arguments,
                           const std::filesystem::path& folder,
                           const std::vector<std::string>& environment = {},
                           std::string binary = RIDEO_BINARY) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry)
    if (std::none_of(environment.begin(), environment.end(),
                     [&](const std::string& e) { return nameOf(e) == nameOf(*entry); }))
      entries.emplace_back(*entry);
  for (const std::string& entry : environment)
    if (entry.find('=') != std::string::npos)
      entries.push_back(entry);
  std::vector<char*> envp, argv{binary.data()};
  for (std::string& entry : entries)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = arguments;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  char outName[] = "/tmp/rideo-run-out-XXXXXX", errName[] = "/tmp/rideo-run-err-XXXXXX";
  const int out = ::mkstemp(outName), err = ::mkstemp(errName);
  const std::string where = folder.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (::chdir(where.c_str()) != 0)
      ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  BinaryRun run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  ::close(out);
  ::close(err);
  auto contents = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.output = contents(outName);
  run.error = contents(errName);
  ::unlink(outName);
  ::unlink(errName);
  return run;
}
