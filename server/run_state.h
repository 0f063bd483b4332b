// The run-wide state of one answer: the reply budget, the format flags and the list counters.
#pragma once

#include <cstdint>

namespace server {

struct RunState {
  std::int32_t replySize = 0;  // compared with maxReplySize as signed 32-bit numbers
  std::int32_t maxReplySize = 0;
  bool commented = true;
  bool nasaFormat = false;
  bool helpRequested = false;
  bool listRequested = false;
  // Counters of matches and of the list, wide enough for any database so that they never
  // wrap (a wrapped count would report a found satellite as missing, or number rows anew).
  std::uint32_t foundCount = 0;
  std::uint32_t partNumber = 0;
  std::uint32_t tally = 0;
};

}  // namespace server
