#include "app/program.h"
#include "console/backends/choose_backend.h"
#include "console/fatal.h"
#include <cstdio>

int main() {
  auto backend = chooseBackend();
  if (!backend)
    return 1;
  const int status = runProgram(*backend);
  backend.reset();
  tellLateFailures();
  // The terminal's alternate screen took the report with it; say it once more.
  if (!lastReport().empty())
    std::fprintf(stderr, "%s\n", lastReport().c_str());
  return status;
}
