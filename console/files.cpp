#include "console/files.h"
#include "console/number_file.h"
#include "console/record_file.h"

namespace Files {
bool anyOpen() {
  return RecordFile::isOpen() || NumberFile::isOpen();
}

void closeAll() noexcept {
  RecordFile::closeQuietly();
  NumberFile::closeQuietly();
}
} // namespace Files
