#pragma once
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Garmin's official JavaScript FIT decoder (@garmin/fitsdk, a test-only tool that
// tools/install_fit_decoder.sh puts in the build folder), run on a file by
// tests/fit_export/decode_fit.mjs with what the file should hold.
namespace FitDecoder {
struct Result {
  int status = -1; // 0: decoded and as expected
  std::string output;
};

// Why the decoder cannot run here, or "" when it can.
inline std::string missing() {
  const std::string node = RIDEO_NODE;
  if (node.empty() || node.ends_with("NOTFOUND") || ::access(node.c_str(), X_OK) != 0)
    return "node is not installed";
  if (!std::filesystem::exists(std::filesystem::path(RIDEO_FIT_DECODER_DIR) / "node_modules" /
                               "@garmin" / "fitsdk" / "package.json"))
    return std::string("@garmin/fitsdk is not installed in ") + RIDEO_FIT_DECODER_DIR +
           " (tools/install_fit_decoder.sh)";
  if (!std::filesystem::exists(std::filesystem::path(RIDEO_FIT_DECODER_DIR) / "node_modules" /
                               "fit-file-parser" / "package.json"))
    return std::string("fit-file-parser is not installed in ") + RIDEO_FIT_DECODER_DIR +
           " (tools/install_fit_decoder.sh)";
  return "";
}

// CI must run the decoder; elsewhere a machine without it skips those tests.
inline bool required() {
  return std::getenv("CI") != nullptr || std::getenv("RIDEO_REQUIRE_FIT_DECODER") != nullptr;
}

// `expected` is the JSON object decode_fit.mjs describes.
inline Result decode(const std::filesystem::path& file, const std::string& expected) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    return {};
  const std::string node = RIDEO_NODE, script = RIDEO_DECODE_FIT_SCRIPT,
                    sdk = RIDEO_FIT_DECODER_DIR, path = file.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[0]);
    ::execl(node.c_str(), node.c_str(), script.c_str(), sdk.c_str(), path.c_str(), expected.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  Result result;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  return result;
}
} // namespace FitDecoder

// Skips the test where the decoder is missing and may be, fails it where it must run.
#define RIDEO_REQUIRE_FIT_DECODER()                                                                \
  do {                                                                                             \
    if (const std::string why = FitDecoder::missing(); !why.empty()) {                             \
      if (FitDecoder::required())                                                                  \
        FAIL() << "the official FIT decoder must run here: " << why;                               \
      GTEST_SKIP() << "the official FIT decoder cannot run: " << why;                              \
    }                                                                                              \
  } while (false)
