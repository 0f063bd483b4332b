// SPDX-License-Identifier: GPL-2.0-or-later
// The extended settings of KEPSRV.CFG: NAME=VALUE lines after its five values, all off by
// default, so that a file of five values alone answers as it always has.
//
//   name          values               default
//   passes        on, off              off     pass predictions ('!' lines)
//   hints         on, off              off     "Did you mean: " after "Satellite not found."
//   locator       4, 6 or 8 characters none    the BBS's own Maidenhead locator
//   days          1 to 7               2       how far ahead passes are listed
//   minelevation  0 to 45              0       whole degrees above the horizon ('!NAME')
//   tableminelevation 0 to 89          10      the same for the timetable ('!*')
//   hours         1 to 48              12      how far ahead the timetable ('!*') looks
//   maxpasses     1 to 200             40      the most rows of the timetable
//
// Names and the values on and off are read without regard to case; blanks around "=" and at
// the ends are dropped; comment lines are skipped as in the rest of the file. A line that is
// not NAME=VALUE with a known name changes nothing, so that notes after the fifth value are
// harmless; one that looks like a setting (one word of letters, digits, "_" or "-" before the
// "=") with an unknown name is logged, since it is most likely a misspelt one; a known name
// with a bad value is logged and keeps its default. A later line for the same name wins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_log.h"
#include "platform/text_reader.h"

namespace bbs {

struct ExtendedSettings {
  bool passes = false;
  bool hints = false;
  std::string locator;  // as written (upper-cased); empty when none is set
  std::int32_t days = 2;
  std::int32_t minElevation = 0;
  std::int32_t tableMinElevation = 10;
  std::int32_t hours = 12;
  std::int32_t maxPasses = 40;
};

enum class SettingLineKind {
  known,    // NAME=VALUE with a known name, whatever its value
  unknown,  // one word of letters, digits, "_" or "-" before the "=", not a known name
  other,    // a comment, a note, a line without "="
};

// One line of the file after the five values, split once for the run and for the check.
struct SettingLine {
  SettingLineKind kind = SettingLineKind::other;
  std::string name;   // a known setting's name in lower case; an unknown one's as written
  std::string value;  // what follows the "=", trimmed
  std::string text;   // the whole line, trimmed, as the log and the check show it
};

SettingLine ClassifySettingLine(std::string_view line);

// Sets a known line's value: "" when it was taken or the line is no known setting, otherwise
// the reason why its value is refused (the line then changes nothing).
std::string ApplySetting(const SettingLine& line, ExtendedSettings& settings);

// The known names, in lower case, in the order of the table: "passes, hints, ...".
std::string KnownSettingNames();

// Reads the rest of the file line by line after the five values, applying each line, logging
// "ERROR: " + the line + ": " + the reason for a refused value and "Unknown setting ignored: "
// + the line for a setting of an unknown name. A failed read ends the settings there.
void ReadExtendedSettings(platform::TextReader& file, common::RunLog& log,
                          ExtendedSettings& settings);

}  // namespace bbs
