// SPDX-License-Identifier: GPL-2.0-or-later
// The exact decimal digits of a double: its first 18 significant digits, or all of a whole one.
#include "common/decimal_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace common {
namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kDigitsLow = 100000000000000000ull;  // 10^17
constexpr std::uint64_t kDigitsHigh = kDigitsLow * 10;       // 10^18

// The largest powers of five and ten that one 64-bit limb holds.
constexpr int kFiveChunk = 27;
constexpr int kTenChunk = 19;

constexpr std::array<std::uint64_t, kFiveChunk + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kFiveChunk + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();
static_assert(kPowersOfTen.size() == kTenChunk + 1);

// A natural number in 64-bit limbs, the lowest first. The largest one needed is a 53-bit
// mantissa times 2^971 (1024 bits, for DBL_MAX) or times 5^341 (845 bits, for the smallest
// subnormal scaled to 18 digits).
constexpr int kLimbs = 17;

struct Natural {
  std::array<std::uint64_t, kLimbs> limb;
  int size = 0;  // limbs in use, the top one not zero; 0 for zero
};

Natural FromLimb(std::uint64_t value) {
  Natural n;
  n.limb[0] = value;
  n.size = value == 0 ? 0 : 1;
  return n;
}

// The limb at index, zero above the top one.
std::uint64_t LimbAt(const Natural& n, int index) {
  return index < n.size ? n.limb[static_cast<std::size_t>(index)] : 0;
}

void MultiplyBy(Natural& n, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < n.size; ++i) {
    Wide product = Wide{n.limb[static_cast<std::size_t>(i)]} * factor + carry;
    n.limb[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(product);
    carry = static_cast<std::uint64_t>(product >> 64);
  }
  if (carry != 0) n.limb[static_cast<std::size_t>(n.size++)] = carry;
}

void MultiplyByPowerOfFive(Natural& n, int power) {
  for (; power > kFiveChunk; power -= kFiveChunk) MultiplyBy(n, kPowersOfFive[kFiveChunk]);
  MultiplyBy(n, kPowersOfFive[static_cast<std::size_t>(power)]);
}

void ShiftLeft(Natural& n, int bits) {
  if (n.size == 0) return;
  const int limbs = bits / 64;
  const int offset = bits % 64;
  int top = n.size + limbs;
  n.limb[static_cast<std::size_t>(top)] = 0;
  for (int i = n.size; i-- > 0;) {
    std::uint64_t value = n.limb[static_cast<std::size_t>(i)];
    if (offset != 0) {
      n.limb[static_cast<std::size_t>(i + limbs + 1)] |= value >> (64 - offset);
    }
    n.limb[static_cast<std::size_t>(i + limbs)] = value << offset;
  }
  for (int i = 0; i < limbs; ++i) n.limb[static_cast<std::size_t>(i)] = 0;
  n.size = n.limb[static_cast<std::size_t>(top)] != 0 ? top + 1 : top;
}

// Divides n in place; returns the remainder. The divisor is not zero.
std::uint64_t DivideBy(Natural& n, std::uint64_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = n.size; i-- > 0;) {
    Wide dividend = (Wide{remainder} << 64) | n.limb[static_cast<std::size_t>(i)];
    n.limb[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(dividend / divisor);
    remainder = static_cast<std::uint64_t>(dividend % divisor);
  }
  while (n.size > 0 && n.limb[static_cast<std::size_t>(n.size - 1)] == 0) --n.size;
  return remainder;
}

// What a quotient's fraction is, enough to round it halves to even.
enum class Rest { kZero, kBelowHalf, kHalf, kAboveHalf };

// The rest after one more digit is dropped from the quotient: the digit, then the old rest.
Rest AfterDigit(std::uint64_t digit, Rest below) {
  if (digit > 5) return Rest::kAboveHalf;
  if (digit == 5) return below == Rest::kZero ? Rest::kHalf : Rest::kAboveHalf;
  return digit == 0 && below == Rest::kZero ? Rest::kZero : Rest::kBelowHalf;
}

// A quotient that fits 64 bits, and what its fraction is.
struct Quotient {
  std::uint64_t whole = 0;
  Rest rest = Rest::kZero;
};

// n / 2^bits, for bits of 1 or more.
Quotient ShiftedRight(const Natural& n, int bits) {
  const int limbs = bits / 64;
  const int offset = bits % 64;
  Quotient q;
  q.whole = LimbAt(n, limbs) >> offset;
  if (offset != 0) q.whole |= LimbAt(n, limbs + 1) << (64 - offset);
  // The fraction: its first bit (the bit below the cut), then whether any bit below it is set.
  const int halfBit = bits - 1;
  const std::uint64_t halfLimb = LimbAt(n, halfBit / 64);
  const std::uint64_t halfMask = std::uint64_t{1} << (halfBit % 64);
  bool below = (halfLimb & (halfMask - 1)) != 0;
  for (int i = 0; !below && i < halfBit / 64; ++i) below = LimbAt(n, i) != 0;
  if ((halfLimb & halfMask) != 0) {
    q.rest = below ? Rest::kAboveHalf : Rest::kHalf;
  } else {
    q.rest = below ? Rest::kBelowHalf : Rest::kZero;
  }
  return q;
}

// n / 10^power, for a power of 1 or more. All but the last ten are divided off in chunks, which
// leaves only whether they had a remainder; the last one's remainder is the first digit of the
// fraction.
Quotient DividedByPowerOfTen(Natural& n, int power) {
  bool sticky = false;
  int left = power - 1;
  for (; left >= kTenChunk; left -= kTenChunk) {
    sticky |= DivideBy(n, kPowersOfTen[kTenChunk]) != 0;
  }
  if (left > 0) sticky |= DivideBy(n, kPowersOfTen[static_cast<std::size_t>(left)]) != 0;
  const std::uint64_t digit = DivideBy(n, 10);
  return {LimbAt(n, 0), AfterDigit(digit, sticky ? Rest::kBelowHalf : Rest::kZero)};
}

// mantissa * 2^binary * 10^scale, exactly, as its whole part and the rest. The caller knows the
// whole part fits 64 bits. A negative scale comes only with a magnitude of 10^18 or more, which
// has a binary exponent above 0.
Quotient Scaled(std::uint64_t mantissa, int binary, int scale) {
  Natural n = FromLimb(mantissa);
  if (scale < 0) {
    ShiftLeft(n, binary);
    return DividedByPowerOfTen(n, -scale);
  }
  MultiplyByPowerOfFive(n, scale);
  const int shift = binary + scale;
  if (shift < 0) return ShiftedRight(n, -shift);
  ShiftLeft(n, shift);
  return {LimbAt(n, 0), Rest::kZero};
}

// A finite double's magnitude as mantissa * 2^binary, the mantissa of 53 bits but for the
// subnormals.
struct Binary {
  std::uint64_t mantissa = 0;
  int binary = 0;
};

Binary Decompose(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0) return {bits & kFractionMask, -1074};
  return {(bits & kFractionMask) | (std::uint64_t{1} << 52), biased - 1075};
}

}  // namespace

// The magnitude lies in [2^p, 2^(p+1)), so it has floor(p * log10(2)) + 1 digits before the
// point, or one more (78913 / 2^18 gives that floor for every p a double has). Scaled so that
// the first estimate would have 18 digits, the whole part has 18 or 19; a 19th is dropped into
// the rest before the one rounding.
SignificantDigits EighteenDigits(double magnitude) {
  const Binary b = Decompose(magnitude);
  if (b.mantissa == 0) return {0, 1};
  const int power = b.binary + static_cast<int>(std::bit_width(b.mantissa)) - 1;
  int exponent = ((power * 78913) >> 18) + 1;
  Quotient q = Scaled(b.mantissa, b.binary, kSignificantDigits - exponent);
  if (q.whole >= kDigitsHigh) {
    q.rest = AfterDigit(q.whole % 10, q.rest);
    q.whole /= 10;
    ++exponent;
  }
  if (q.rest == Rest::kAboveHalf || (q.rest == Rest::kHalf && (q.whole & 1) != 0)) ++q.whole;
  if (q.whole == kDigitsHigh) {
    q.whole = kDigitsLow;
    ++exponent;
  }
  return {q.whole, exponent};
}

// Below 2^64 the value is one plain integer; above, its digits are divided off 19 at a time
// from the right.
std::string WholeDecimal(double whole) {
  const Binary b = Decompose(whole);
  if (b.binary <= 11) {
    // A whole value below one is zero, whatever its binary exponent.
    std::uint64_t value = b.binary >= 0    ? b.mantissa << b.binary
                          : b.binary > -64 ? b.mantissa >> -b.binary
                                           : 0;
    char text[20];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  Natural n = FromLimb(b.mantissa);
  ShiftLeft(n, b.binary);
  char text[320];
  char* begin = text + sizeof text;
  while (n.size > 1) {
    std::uint64_t chunk = DivideBy(n, kPowersOfTen[kTenChunk]);
    for (int i = 0; i < kTenChunk; ++i, chunk /= 10) *--begin = static_cast<char>('0' + chunk % 10);
  }
  char top[20];
  const char* topEnd = std::to_chars(top, top + sizeof top, LimbAt(n, 0)).ptr;
  const auto topLength = static_cast<std::size_t>(topEnd - top);
  begin -= topLength;
  std::memcpy(begin, top, topLength);
  return std::string(begin, text + sizeof text);
}

}  // namespace common
