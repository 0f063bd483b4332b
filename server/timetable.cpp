// SPDX-License-Identifier: GPL-2.0-or-later
// '!*': the timetable of every satellite's passes that rise in the next hours.
#include "server/timetable.h"

#include <string>
#include <vector>

#include "formats/pass_table.h"
#include "satdb/sat_database.h"

namespace server {
namespace {

// Names a satellite on a line after the timetable, while the line names fewer than most.
void Name(formats::NamedSatellites& named, const std::string& name, std::size_t most) {
  if (named.names.size() < most) {
    named.names.push_back(name);
  } else {
    ++named.more;
  }
}

// A satellite in view for hours: a high orbit, or a pass long enough for one.
bool UpForHours(const Prediction& prediction) {
  if (prediction.highOrbit) return true;
  for (const orbit::Pass& pass : prediction.report.passes) {
    if (!pass.losFound || pass.los.julian - pass.aos.julian > kLongPassDays) return true;
  }
  return false;
}

// A timetable as it is gathered: its rows (each of a record's index) and its notes.
struct TimetableSearch {
  orbit::Timetable table;
  formats::TimetableNotes notes;
};

// Where one record's passes go: rows for the passes that rise in the window, or its name on
// the line of its kind.
void AddSatellite(TimetableSearch& search, std::size_t index, const std::string& name,
                  const Prediction& prediction) {
  const orbit::PassReport& report = prediction.report;
  formats::TimetableNotes& notes = search.notes;
  const std::size_t most = search.table.most;
  if (report.alwaysAbove) {
    Name(notes.alwaysInView, name, most);
    return;
  }
  if (report.passes.empty()) return;
  if (UpForHours(prediction)) {
    Name(notes.highOrbits, name, most);
    return;
  }
  for (const orbit::Pass& pass : report.passes) {
    if (pass.inProgress) {
      Name(notes.inViewAtStart, name, most);
    } else {
      orbit::AddToTimetable(search.table, index, pass);
    }
  }
}

// The passes of every record up to the list's end: the timetable's lines. Once the budget
// cannot take a record's share, the records left are counted, not looked at.
std::vector<std::string> TimetableOf(LineContext& context, const PassRequest& request,
                                     std::int32_t minElevation) {
  const bbs::ExtendedSettings& settings = context.extensions;
  const orbit::PassWindow window = {request.startJulian, settings.hours / 24.0,
                                    static_cast<double>(minElevation)};
  TimetableSearch search;
  search.table.most = static_cast<std::size_t>(settings.maxPasses);
  formats::TimetableNotes& notes = search.notes;
  notes.most = search.table.most;
  std::uint64_t& looksLeft = context.state.predictionLooksLeft;
  const std::size_t searchable = satdb::SearchableCount(context.database);
  for (std::size_t k = 0; k < searchable; ++k) {
    if (looksLeft < MostLooksOfRecord(window.days)) {
      notes.notPredicted = searchable - k;
      break;
    }
    const satdb::SatRecord record = satdb::RecordAt(context.database, k);
    const Prediction prediction = PredictPasses(request, record, window, looksLeft);
    switch (prediction.refusal) {
      case Refusal::none: break;
      case Refusal::tooFar:
      case Refusal::unpredictable: ++notes.leftOut; continue;
      case Refusal::budgetSpent: ++notes.notPredicted; continue;
      case Refusal::tooCostly: ++notes.tooCostly; continue;
    }
    ++notes.predicted;
    AddSatellite(search, k, record.name, prediction);
  }
  notes.later = search.table.later;
  // The rows' names, and each row's satellite renumbered as an index of them.
  std::vector<std::string> names;
  for (orbit::TimetablePass& row : search.table.rows) {
    names.push_back(satdb::RecordAt(context.database, row.satellite).name);
    row.satellite = names.size() - 1;
  }
  const formats::TimetableCaption caption = {request.locator, request.startJulian, settings.hours,
                                             minElevation};
  std::vector<std::string> lines =
      formats::TimetableLines(caption, names, search.table.rows, notes);
  lines.insert(lines.begin(), "");
  return lines;
}

}  // namespace

void AnswerTimetable(LineContext& context, const PassRequest& request) {
  const std::int32_t minElevation = LeastElevation(request, context.extensions.tableMinElevation);
  std::vector<AnsweredTimetable>& answered = context.state.timetables;
  for (const AnsweredTimetable& earlier : answered) {
    if (earlier.locator == request.locator && earlier.startJulian == request.startJulian &&
        earlier.minElevation == minElevation) {
      AnswerLines(context, earlier.lines);
      return;
    }
  }
  answered.push_back({request.locator, request.startJulian, minElevation,
                      TimetableOf(context, request, minElevation)});
  AnswerLines(context, answered.back().lines);
}

}  // namespace server
