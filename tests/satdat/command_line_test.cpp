// SPDX-License-Identifier: GPL-2.0-or-later
// The options and operands of a command, and the usage errors among them.
#include "satdat/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace satdat {
namespace {

using Words = std::vector<std::string>;

// One option has both names and a value, one has only a long name and a value, and one is a flag.
// No row holds -h or --help, yet the test expects both to be recognized, so ReadCommandLine must
// know them without the table.
const std::vector<OptionDef> kKnown = {
    {"-o", "--output", true},
    {nullptr, "--merge", true},
    {nullptr, "--plain", false},
};

struct Case {
  Words args;
  std::string output;  // "" when not given
  std::string merge;
  bool plain;
  Words operands;
  bool help;
  std::string error;
};

// What was read before an error stays readable: "-o A --output B" still gives A, and "a.txt -o"
// keeps its operand. Messages use the long name even when the short one was typed. Only long
// options are split at '=', so "-o=OUT" is unknown as a whole word, while "--outputs=OUT" is
// reported without its value.
TEST(CommandLine, ReadsOptionsOperandsAndUsageErrors) {
  const Case cases[] = {
      {{"-o", "OUT", "a.txt", "b.txt"}, "OUT", "", false, {"a.txt", "b.txt"}, false, ""},
      {{"a.txt", "--output=OUT", "--merge", "DB"}, "OUT", "DB", false, {"a.txt"}, false, ""},
      {{"--plain", "--", "-odd.txt", "-"}, "", "", true, {"-odd.txt", "-"}, false, ""},
      {{"--help", "a.txt"}, "", "", false, {"a.txt"}, true, ""},
      {{"-h"}, "", "", false, {}, true, ""},
      {{"-x"}, "", "", false, {}, false, "unknown option -x"},
      {{"--outputs=OUT"}, "", "", false, {}, false, "unknown option --outputs"},
      {{"a.txt", "-o"}, "", "", false, {"a.txt"}, false, "--output needs a value"},
      {{"-o", "A", "--output", "B"}, "A", "", false, {}, false, "--output is given twice"},
      {{"--plain=yes"}, "", "", false, {}, false, "--plain takes no value"},
      {{"-o=OUT"}, "", "", false, {}, false, "unknown option -o=OUT"},
  };
  for (const Case& c : cases) {
    CommandLine line = ReadCommandLine(c.args, kKnown);
    std::string where = c.args.empty() ? "" : c.args[0];
    std::string value;
    // value is shared by these calls and read only after OptionValue returned true, so text left
    // from an earlier call or case cannot pass for a result.
    EXPECT_EQ(OptionValue(line, "--output", value) ? value : "", c.output) << where;
    EXPECT_EQ(OptionValue(line, "--merge", value) ? value : "", c.merge) << where;
    EXPECT_EQ(OptionValue(line, "--plain", value), c.plain) << where;
    EXPECT_EQ(line.operands, c.operands) << where;
    EXPECT_EQ(line.help, c.help) << where;
    EXPECT_EQ(line.error, c.error) << where;
  }
}

}  // namespace
}  // namespace satdat
