#pragma once
#include "tests/support/file_faults.h"
#include "tests/support/plain_sqlite.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The ride log's faults as files on disk, shared by the log's own tests and the program's runs.
namespace LogFaults {
// The folder may be read but not written; the guard drops the rights that would pass it.
inline std::shared_ptr<void> readOnlyFolder(const std::filesystem::path& folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
  return std::make_shared<FileFaults::AsOrdinaryUser>();
}

// A log of the first version that claims to be of `version`.
inline void claimingVersion(const std::filesystem::path& log, int version) {
  PlainSqlite::run(log, std::string(PlainSqlite::VersionOneSchema) +
                            "PRAGMA user_version = " + std::to_string(version) + ";");
}

// A log whose pages past the header are overwritten.
inline void damaged(const std::filesystem::path& log) {
  claimingVersion(log, 1);
  std::fstream file(log, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(100);
  file << std::string(200, '\x5a');
}

// A log the program can only report, made in the folder, and the reason it gives.
struct UnusableLog {
  const char* name;
  std::function<std::shared_ptr<void>(const std::filesystem::path& folder)> make;
  const char* reason;
};

// What every writer of the log meets alike; each of them keeps the file's bytes as they are.
inline std::vector<UnusableLog> unusableLogs() {
  return {
      {"read-only folder", readOnlyFolder, "its folder may not be written"},
      {"not a database",
       [](const std::filesystem::path& folder) {
         std::ofstream(folder / "ridelog.db") << "slot,rider\n" << std::string(3000, 'x');
         return nullptr;
       },
       "it is not an SQLite database"},
      {"damaged",
       [](const std::filesystem::path& folder) {
         damaged(folder / "ridelog.db");
         return nullptr;
       },
       "the database in it is damaged"},
      {"newer version",
       [](const std::filesystem::path& folder) {
         claimingVersion(folder / "ridelog.db", 7);
         return nullptr;
       },
       "it was made by a newer version of the program (schema version 7; this one knows 5)"},
  };
}
} // namespace LogFaults
