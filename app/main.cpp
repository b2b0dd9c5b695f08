#include "app/program.h"
#include "console/backends/choose_backend.h"
#include "console/fatal.h"

namespace {
int run() {
  auto backend = chooseBackend();
  if (!backend)
    return 1;
  const int status = runProgram(*backend);
  backend.reset();
  tellLateFailures();
  // The terminal's alternate screen took the report with it; say it once more.
  repeatReport();
  return status;
}
} // namespace

int main() {
  return runGuarded(run);
}
