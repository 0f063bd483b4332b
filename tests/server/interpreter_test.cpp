// SPDX-License-Identifier: GPL-2.0-or-later
// Body lines normalised before their command is read.
#include "server/interpreter.h"

#include <gtest/gtest.h>

namespace {

// Runs lines through NormaliseLine: leading spaces and those after the first character go, later
// ones stay. Dropped leading spaces still count towards the 253-character limit, so two of them
// before 260 '=' leave 251.
TEST(Interpreter, NormaliseLine) {
  struct {
    std::string line;
    std::string normalised;
  } cases[] = {
      {"   #  123", "#123"},
      {"- n", "-n"},
      {"=AO 10", "=AO 10"},
      {"= AO 10 ", "=AO 10 "},
      {"     ", ""},
      {"", ""},
      {"\t#1", "\t#1"},
      {"a b", "ab"},
      {"x", "x"},
      {std::string(300, '#'), std::string(253, '#')},
      {"  " + std::string(260, '='), std::string(251, '=')},
  };
  for (const auto& c : cases) EXPECT_EQ(server::NormaliseLine(c.line), c.normalised) << c.line;
}

}  // namespace
