#pragma once
#include "console/backends/headless/headless_backend.h"
#include "program/program.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace rideo;

// The whole program on the headless backend, in a fresh folder holding our picture file.
struct ProgramRun {
  explicit ProgramRun(const std::string& name, bool withPictures = true,
                      LocalDateTime start = {2026, 12, 23, 10, 0, 0, 0}, bool interactive = true)
      : folder(TestPaths::freshFolder(name)), backend(start, interactive) {
    if (withPictures)
      std::filesystem::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
  }

  // Runs to the end; false when the program waited for a key the script does not hold.
  bool run() {
    TestPaths::InFolder inside(folder);
    try {
      status = runProgram(backend, {}, pairing);
      return true;
    } catch (const HeadlessBackend::ScriptEnded&) {
      return false;
    }
  }

  std::vector<unsigned char> profileBytes() const {
    // A missing file gives an empty vector, the same as a file of no bytes.
    std::ifstream in(folder / "spinlog.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeProfileBytes(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(folder / "spinlog.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder;
  HeadlessBackend backend;
  PhonePairing pairing; // none: as without the web front end
  // Stays -1 until runProgram returns, so a run that ran out of keys cannot pass for a success.
  int status = -1;
};

// A 74-byte record of a set-up rider.
inline std::vector<unsigned char> riderRecord(const std::string& name, int age, int level,
                                              const std::string& start,
                                              const std::vector<std::string>& dates) {
  std::vector<unsigned char> r(74, ' ');
  // Pads with spaces and cuts what is too long, so each field keeps its offset: "Ann" in 20 bytes
  // is 3 letters and 17 spaces.
  auto put = [&](std::size_t at, std::size_t width, const std::string& text) {
    for (std::size_t i = 0; i < width; ++i)
      r[at + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
  };
  put(0, 20, name);
  put(20, 10, start);
  // The second byte of each number needs its zero because the record was filled with spaces: age
  // 35 is stored as 35, 0.
  r[30] = static_cast<unsigned char>(age), r[31] = 0;
  r[32] = static_cast<unsigned char>(level), r[33] = 0;
  for (std::size_t i = 0; i < 4; ++i)
    put(34 + 10 * i, 10, i < dates.size() ? dates[i] : "");
  return r;
}

// The profile file of `folder` holding these records, slot 1 first.
inline void writeRiders(const std::filesystem::path& folder,
                        const std::vector<std::vector<unsigned char>>& records) {
  std::ofstream out(folder / "spinlog.dat", std::ios::binary);
  for (const std::vector<unsigned char>& record : records)
    out.write(reinterpret_cast<const char*>(record.data()),
              static_cast<std::streamsize>(record.size()));
}
