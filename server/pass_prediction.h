// SPDX-License-Identifier: GPL-2.0-or-later
// One record's passes predicted for a pass request and charged to the message's budget of
// prediction work, and the lines of a pass answer written within the reply's limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orbit/earth_frame.h"
#include "orbit/pass_finder.h"
#include "orbit/record_elements.h"
#include "satdb/sat_record.h"
#include "server/line_context.h"

namespace server {

// Where and from when a request asks for passes.
struct PassRequest {
  std::string locator;  // upper case
  orbit::Observer observer;
  double startJulian = 0;
  std::int32_t minElevation = -1;  // the request's own least elevation; -1 when none was given
};

// The request's own least elevation, or the setting's when it gives none.
std::int32_t LeastElevation(const PassRequest& request, std::int32_t setting);

// The prediction work of one record, in looks (orbit/pass_finder.h), charged to the message's
// budget before the work is done: its epoch looked at; then, for one within reach of the
// start (orbit::WithinReachOfEpoch), its orbit set up (about as long as ten looks) and every look
// its window allows, which the search takes at most. The looks the search did not take are given
// back after it.
constexpr std::uint64_t kLooksToExamine = 1;
constexpr std::uint64_t kLooksToSetUp = 10;

// The most that one record over a window of days may take from the budget, whatever its
// orbit: a record is looked at only while the budget holds that much.
std::uint64_t MostLooksOfRecord(double days);

// Why a record has no passes to show.
enum class Refusal { none, tooFar, unpredictable, budgetSpent, tooCostly };

// What predicting one record found: its elements, its orbit's kind and its passes.
struct Prediction {
  Refusal refusal = Refusal::none;
  orbit::MeanElements elements;
  bool highOrbit = false;  // predicted by the deep-space method: a period of 225 minutes or more
  orbit::PassReport report;
};

// The passes of record seen from the request's observer in window, charged to looksLeft; or
// why there are none: elements out of reach of the start, or that cannot be predicted, or a
// budget that cannot take the most a record may cost (nothing charged), or a search that
// needed more than the record's share.
Prediction PredictPasses(const PassRequest& request, const satdb::SatRecord& record,
                         orbit::PassWindow window, std::uint64_t& looksLeft);

// The lines of a pass answer, each written and counted as any answer's line, until the reply
// is over its limit: the answer stops there, and the run says that the rest was not processed.
void AnswerLines(LineContext& context, const std::vector<std::string>& lines);

}  // namespace server
