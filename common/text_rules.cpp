// SPDX-License-Identifier: GPL-2.0-or-later
// The rules of plain text that the server and satdat share.
#include "common/text_rules.h"

#include <charconv>

namespace common {
namespace {

// A to Z without I and O, for the leading 10 to 33.
constexpr std::string_view kAlpha5Letters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// The position in the letter table plus this gives the leading number: J stands at index 8, so it
// means 18.
constexpr int kAlpha5First = 10;

}  // namespace

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool ParseUnsigned(std::string_view text, std::uint32_t& value, int base) {
  const char* end = text.data() + text.size();
  std::uint32_t parsed = 0;
  auto [stop, error] = std::from_chars(text.data(), end, parsed, base);
  // An overflow sets error, while a stop before end means a stray character: "0x1F" in base 16
  // stops at the x. Only after these checks is value written.
  if (text.empty() || error != std::errc() || stop != end) return false;
  value = parsed;
  return true;
}

std::string_view TrimLeft(std::string_view text, std::string_view blanks) {
  std::size_t first = text.find_first_not_of(blanks);
  // A text of blanks alone gives npos, and substr would throw on it. The result is a view into the
  // caller's characters, which must outlive it.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimRight(std::string_view text, std::string_view blanks) {
  std::size_t last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
  return TrimRight(TrimLeft(text, blanks), blanks);
}

std::vector<std::string_view> LinesOf(std::string_view text, bool& endsInLineFeed) {
  std::vector<std::string_view> lines;
  endsInLineFeed = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t feed = text.find('\n', at);
    if (feed == std::string_view::npos) {
      feed = text.size();
      endsInLineFeed = false;
    }
    lines.push_back(text.substr(at, feed - at));
    // This steps past the LF, so "a\n" ends the loop with one line and no empty one after it;
    // "a\nb" gives two.
    at = feed + 1;
  }
  return lines;
}

std::string PadLeft(std::string text, std::size_t width, char pad) {
  // Without the test the unsigned subtraction would wrap for a longer text.
  if (text.size() < width) text.insert(0, width - text.size(), pad);
  return text;
}

char Alpha5Letter(int leading) {
  // The index is not checked, so leading must already be within 10 to 33.
  return kAlpha5Letters[static_cast<std::size_t>(leading - kAlpha5First)];
}

int Alpha5Leading(char letter) {
  std::size_t at = kAlpha5Letters.find(letter);
  return at == std::string_view::npos ? -1 : static_cast<int>(at) + kAlpha5First;
}

std::size_t StoredNameLength(std::string_view stored) {
  // The loop below compares bytes as unsigned, since where char is signed those above 127 would be
  // negative and pass for padding.
  std::size_t length = stored.size();
  while (length > 0 && static_cast<unsigned char>(stored[length - 1]) <= 32) --length;
  return length;
}

}  // namespace common
