#include "console/backends/common/poll_slack.h"

namespace rideo {

namespace PollSlack {
Nanos firstPart(Nanos left) {
  return left > ShortWait ? left - left / 500 : left;
}
} // namespace PollSlack
} // namespace rideo
