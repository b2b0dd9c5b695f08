#pragma once
#include "tests/support/file_faults.h"
#include "tests/support/plain_sqlite.h"
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
} // namespace LogFaults
