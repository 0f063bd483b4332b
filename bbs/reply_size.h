// SPDX-License-Identifier: GPL-2.0-or-later
// The size of a reply as its budget counts it, in one signed 32-bit count that never wraps.
#pragma once

#include <cstdint>

namespace bbs {

// Compared with maxReplySize as a signed 32-bit number. Every addition goes through Add.
struct ReplySize {
  std::int32_t value = 0;
};

// Adds amount (0 or more); the count stops at INT32_MAX rather than wrap.
void Add(ReplySize& size, std::int64_t amount);

// True when the count is above limit: the reply is over its budget.
bool Exceeds(const ReplySize& size, std::int32_t limit);

// True when the count is at limit or above: a part of the satellite list is full.
bool Reaches(const ReplySize& size, std::int32_t limit);

}  // namespace bbs
