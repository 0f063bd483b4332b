// SPDX-License-Identifier: GPL-2.0-or-later
// A fault's text matched in the project's own words, where the words of a library that read
// the input (expat's, nlohmann-json's) stand between them and may change with its version.
#pragma once

#include <string>

namespace testing_support {

// What stands in an expected text for a library's own words about a fault.
inline constexpr char kLibraryWords[] = "<the library's words>";

// True when text is expected with its kLibraryWords replaced by at least one character that
// is no line end: what comes before and after them, the place of the fault among it, as it
// stands. Without kLibraryWords in expected, the two must be equal.
inline bool InProjectWords(const std::string& text, const std::string& expected) {
  std::size_t at = expected.find(kLibraryWords);
  if (at == std::string::npos) return text == expected;
  std::string before = expected.substr(0, at);
  std::string after = expected.substr(at + sizeof kLibraryWords - 1);
  if (text.size() <= before.size() + after.size()) return false;
  if (text.compare(0, before.size(), before) != 0) return false;
  if (text.compare(text.size() - after.size(), after.size(), after) != 0) return false;
  std::string words = text.substr(before.size(), text.size() - before.size() - after.size());
  return words.find_first_of("\r\n") == std::string::npos;
}

}  // namespace testing_support
