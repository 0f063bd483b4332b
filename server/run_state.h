// SPDX-License-Identifier: GPL-2.0-or-later
// The run-wide state of one answer: the reply budget, the format flags and the list counters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bbs/reply_size.h"
#include "satdb/name_hints.h"

namespace server {

// The prediction work that the pass requests of one message share, in looks at a satellite or
// at the Sun (see orbit/pass_finder.h), however many '!' lines it holds and whatever the days
// and hours: each look is charged before it is taken, so that a message costs at most about
// 0.8 s of prediction where every look is of a deep-space orbit (0.76 microseconds a look as
// measured, 0.35 for a low orbit).
constexpr std::uint64_t kPredictionLooksPerMessage = 1000000;

// A timetable ('!*') as answered once in the message, kept so that the same request again is
// answered from it without predicting anything: what it was asked for and its lines.
struct AnsweredTimetable {
  std::string locator;  // upper case
  double startJulian = 0;
  std::int32_t minElevation = 0;
  std::vector<std::string> lines;
};

struct RunState {
  bbs::ReplySize replySize;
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
  std::uint64_t unknownCommands = 0;  // every one of the run, logged or not
  std::uint32_t hintedMisses = 0;     // names not found that were looked up for hints
  satdb::HintNames hintNames;         // read at the first of them
  std::uint64_t predictionLooksLeft = kPredictionLooksPerMessage;
  // Every timetable answered so far: each is at most maxpasses rows and a few lines, and was
  // written to the reply, so together they stay within about the reply's own size.
  std::vector<AnsweredTimetable> timetables;
};

// The "Unknown command" lines that one run logs at most; the rest are only counted, so that
// a message of a million empty lines gives a log of a few kilobytes.
constexpr std::uint64_t kUnknownCommandsLogged = 100;

// The names not found that one message gets hints for at most: each look-up compares the
// name with every name of the database, so the cost of a message's hints stays that of ten
// look-ups, however many names it asks for.
constexpr std::uint32_t kHintedMissesMax = 10;

}  // namespace server
