// SPDX-License-Identifier: GPL-2.0-or-later
// '!' lines: the passes of a satellite over the user's locator, when passes=on.
//
//   !NAME                              from the run's time, at the BBS's own locator
//   !NAME LOCATOR                      from the run's time
//   !NAME LOCATOR YYYY-MM-DD HH:MM     from that time, UTC
//   !#NUMBER ...                       the same by NASA catalog number
//   !* [LOCATOR] [YYYY-MM-DD HH:MM]    every satellite's passes in the next hours, by AOS
//   ... >N                             any of them above N degrees (0 to 89), not the setting's
//
// A name may hold blanks, so the minimum, the start and the locator are recognised from the
// end of the line: the minimum as a last word that begins with ">", read or refused later;
// the start as the last one or two words before it that look like a date or a time (digits
// with "-", "." or ":", a "Z" at the end allowed), read or refused later; a locator as a word
// that begins with two letters and two digits and follows the name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/line_context.h"
#include "server/pass_prediction.h"

namespace server {

struct PassQuery {
  std::string name;     // the satellite's name, or "#" and its number
  std::string locator;  // as given; empty when none was given
  std::string date;     // the start's first word as given; empty when none was given
  std::string time;     // its second word, the time of day; empty for a date alone
  std::string minimum;  // the least elevation as given, ">" first; empty when none was given
};

PassQuery SplitPassRequest(std::string_view argument);

// The start of a date (satdb::ReadDate's: YYYY-MM-DD, month and day of one or two digits,
// 1957 to 2056) and a time of day (H:MM or HH:MM, a "Z" at the end allowed; empty for 00:00),
// UTC, as a Julian date; false when they name no such moment.
[[nodiscard]] bool StartOfRequest(const std::string& date, const std::string& time, double& julian);

// The least elevation of ">N" (N of one or two digits, 0 to 89); false for anything else.
[[nodiscard]] bool MinimumOfRequest(const std::string& minimum, std::int32_t& degrees);

// Answers the current line, whose first character is "!". Each line of the answer is written
// and counted as its text and CR LF while the reply is within its limit, and the answer stops
// at the first line that finds it over; a satellite found several times is answered for each
// record in database order until the reply is over its limit.
//
// A name that matches no record exactly, but for which the close names of the hints
// (satdb/name_hints.h) are exactly one, whether or not hints are on, is answered for that
// name, after one line "TEXT taken as NAME."; with more or none, "Satellite not found." and
// the hints as for '='. The close names are looked up for the first kHintedMissesMax names of
// the message not found, as the hints.
//
// '!*' is one answer, the timetable of every searchable record (server/timetable.h).
//
// Every record predicted is charged to the message's budget of prediction work
// (RunState::predictionLooksLeft) before it is predicted; one that the budget cannot take is
// answered "not predicted" (counted in one line of a timetable).
void AnswerPassRequest(LineContext& context);

}  // namespace server
