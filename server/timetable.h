// SPDX-License-Identifier: GPL-2.0-or-later
// '!*': the timetable of every satellite's passes that rise in the next hours, by AOS.
#pragma once

#include "server/line_context.h"
#include "server/pass_prediction.h"

namespace server {

// Passes of a satellite in a high orbit last for hours, and so does any pass longer than
// this: a timetable names such satellites after its rows instead of giving them rows.
constexpr double kLongPassDays = 3.0 / 24.0;

// Answers '!*' for the request: the timetable of every searchable record, above
// tableminelevation (or the request's own least elevation), the passes that rise in the
// window, the earliest maxpasses of them kept as the records are predicted; satellites
// already up at the start (that pass), in a high orbit (the model's deep-space method, a
// period of 225 minutes or more) or with a pass longer than kLongPassDays, and those always
// in view are named on a line each after the rows, each line naming at most maxpasses
// satellites and counting the rest. The same request again in the message (locator, start
// and least elevation) is answered from the first, at no further cost.
void AnswerTimetable(LineContext& context, const PassRequest& request);

}  // namespace server
