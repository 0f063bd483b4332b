// SPDX-License-Identifier: GPL-2.0-or-later
// The size of a reply as its budget counts it, in one signed 32-bit count that never wraps.
#include "bbs/reply_size.h"

namespace bbs {

void Add(ReplySize& size, std::int64_t amount) {
  std::int64_t grown = static_cast<std::int64_t>(size.value) + amount;
  size.value = grown > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(grown);
}

bool Exceeds(const ReplySize& size, std::int32_t limit) { return size.value > limit; }

bool Reaches(const ReplySize& size, std::int32_t limit) { return size.value >= limit; }

}  // namespace bbs
