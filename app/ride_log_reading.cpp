#include "app/progress_view.h"

LogRead readRideLog(const std::string&) {
  return {};
}
