// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a pass prediction.
#include "formats/pass_table.h"

#include <cmath>
#include <string>

#include "common/number_format.h"
#include "common/text_rules.h"
#include "orbit/units.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

// Turns pass predictions into finished text lines, for one satellite's table or a timetable of
// many. Times go through MomentOf, which splits a Julian date into a day and a second of it, and
// the text helpers print from that pair. CellsOf formats a pass into cells and Heading fills the
// same cells with titles; PassLine and TimetableLine join them, so titles and values share one
// layout. PassTableLines and TimetableLines decide which lines appear and in what order, and add
// the sentences for empty results and notes.
constexpr std::int64_t kSecondsPerDay = 86400;

struct Moment {
  std::int32_t dayNumber;  // Julian Day Number of the date
  std::int32_t second;     // of the day, 0 to 86399
};

// Julian dates that the calendar can name: from year 0 to year 65535.
constexpr double kFirstJulian = 1721057.5;
constexpr double kLastJulian = 25657000.5;

// A Julian date (days from noon) rounded to a multiple of unit seconds; a date beyond the
// calendar (an element set's epoch can be any number) is taken at its nearer end, NaN at
// the first.
Moment MomentOf(double julian, std::int64_t unit) {
  // The negated test is also true for NaN; written as julian < kFirstJulian it would let NaN
  // through to llround, whose result is then unspecified.
  if (!(julian >= kFirstJulian)) julian = kFirstJulian;
  if (julian > kLastJulian) julian = kLastJulian;
  // Julian days begin at noon, so half a day is added to make whole numbers fall on midnight:
  // 2458139.5, which is 2018-01-21 00:00, gives day 2458140 and second 0.
  const double seconds = (julian + 0.5) * static_cast<double>(kSecondsPerDay);
  // Rounding comes before the split into day and second, so that a carry reaches the date:
  // 23:59:59.6 becomes second 0 of the next day, not second 86400 of the old one.
  const std::int64_t rounded = std::llround(seconds / static_cast<double>(unit)) * unit;
  return {static_cast<std::int32_t>(rounded / kSecondsPerDay),
          static_cast<std::int32_t>(rounded % kSecondsPerDay)};
}

std::string DateText(std::int32_t dayNumber) {
  const satdb::CalendarDate date = satdb::DateOfDayNumber(dayNumber);
  return common::ZeroPadded(date.year, 4) + "-" + common::ZeroPadded(date.month, 2) + "-" +
         common::ZeroPadded(date.day, 2);
}

// Without seconds the time is cut to its minute: second 15138 gives "04:12:18" or "04:12". A
// caller that wants the minute rounded passes a Moment made with a unit of 60.
std::string TimeText(std::int32_t second, bool withSeconds) {
  std::string text = common::ZeroPadded(second / 3600, 2);
  text += ':';
  text += common::ZeroPadded(second / 60 % 60, 2);
  if (withSeconds) {
    text += ':';
    text += common::ZeroPadded(second % 60, 2);
  }
  return text;
}

// The remainder is taken after rounding, because 359.7 rounds to 360 and must show as 0.
std::string Azimuth(double degrees) {
  return common::PaddedInt(common::RoundHalfEven(degrees) % 360, 3);
}

std::string MonthDay(std::int32_t dayNumber) {
  const satdb::CalendarDate date = satdb::DateOfDayNumber(dayNumber);
  return common::ZeroPadded(date.month, 2) + "-" + common::ZeroPadded(date.day, 2);
}

// A text already at or over the width is returned whole, not cut, so a longer name would push the
// rest of its row to the right.
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

constexpr std::size_t kTimeCell = 11;  // "   HH:MM:SS" or "MM-DD HH:MM"
constexpr std::size_t kNameCell = 17;  // the longest name a record holds
constexpr char kInProgressMark = '*';
const char* const kInProgressNote = "* in view at the start: its AOS is the start time.";

// A time of the pass: to the second on the AOS's day; on another, its date and the time
// without its seconds (cut, not rounded, so that the date stays the second's).
std::string TimeCell(double julian, std::int32_t aosDay) {
  // The day compared is that of the time rounded to the second, as for the AOS itself. A LOS at
  // 23:59:59.7 on the AOS's day therefore counts as the next day and is shown with that date and
  // 00:00.
  const Moment m = MomentOf(julian, 1);
  if (m.dayNumber == aosDay) return common::PadLeft(TimeText(m.second, true), kTimeCell);
  return MonthDay(m.dayNumber) + " " + TimeText(m.second, false);
}

// H:MM, or D+HH:MM from a day on, rounded to the minute.
std::string Duration(const orbit::Pass& pass) {
  // Without a LOS the pass has no end to subtract, so pass.los is not read here, nor in CellsOf.
  if (!pass.losFound) return common::PadLeft("-:--", 7);
  const double days = pass.los.julian - pass.aos.julian;
  // Taken from the unrounded dates, so it can differ slightly from the difference of the times
  // shown. The test turns a negative or NaN length into 0 minutes.
  const std::int64_t minutes = days > 0.0 ? std::llround(days * orbit::kMinutesPerDay) : 0;
  const auto hours = static_cast<std::int32_t>(minutes / 60 % 24);
  // For 1500 minutes hours is 25 % 24 = 1, wholeDays is 1 and the minutes are 0, which gives
  // "1+01:00", seven characters like the cell.
  const auto wholeDays = static_cast<std::int32_t>(minutes / (24 * 60));
  const std::string clock = common::ZeroPadded(static_cast<std::int32_t>(minutes % 60), 2);
  if (wholeDays == 0) return common::PadLeft(std::to_string(hours) + ":" + clock, 7);
  return common::PadLeft(
      std::to_string(wholeDays) + "+" + common::ZeroPadded(hours, 2) + ":" + clock, 7);
}

// The cells that both tables show.
struct Cells {
  std::string date, aos, aosAzimuth, los, losAzimuth, top, topAzimuth, elevation, range, duration,
      visible;
};

Cells CellsOf(const orbit::Pass& pass) {
  // The AOS's day is the row's reference: the date cell names it, and TimeCell adds a date to the
  // LOS and highest point only when theirs differs.
  const Moment aos = MomentOf(pass.aos.julian, 1);
  Cells c;
  c.date = MonthDay(aos.dayNumber);
  // The mark or a blank always follows the time, so the cell stays nine wide and the columns after
  // it do not shift.
  c.aos = TimeText(aos.second, true) + (pass.inProgress ? kInProgressMark : ' ');
  c.aosAzimuth = Azimuth(pass.aos.azimuth);
  c.los = pass.losFound ? TimeCell(pass.los.julian, aos.dayNumber)
                        : common::PadLeft("--:--:--", kTimeCell);
  c.losAzimuth = pass.losFound ? Azimuth(pass.los.azimuth) : "---";
  c.top = TimeCell(pass.highest.julian, aos.dayNumber);
  c.topAzimuth = Azimuth(pass.highest.azimuth);
  c.elevation = common::FixedReal(pass.highest.elevation, 4, 1);
  c.range = common::PaddedInt(common::RoundHalfEven(pass.highest.rangeKm), 6);
  c.duration = Duration(pass);
  c.visible = pass.visible ? "yes" : "";
  return c;
}

// The heading's cells, as wide as the rows' (right-aligned over right-aligned numbers).
Cells Heading() {
  // These widths must change together with those in CellsOf, or the titles no longer stand over
  // their columns.
  Cells c;
  c.date = "Date ";
  c.aos = "AOS      ";
  c.aosAzimuth = c.losAzimuth = c.topAzimuth = " Az";
  c.los = common::PadLeft("LOS", kTimeCell);
  c.top = common::PadLeft("Highest", kTimeCell);
  c.elevation = "  El";
  c.range = " Range";
  c.duration = "    Dur";
  c.visible = "Vis";
  return c;
}

// The blank before the mark belongs to the mark, so a row that is not visible ends without
// trailing blanks.
std::string Ending(const Cells& c) { return c.visible.empty() ? std::string() : " " + c.visible; }

// The heading built here is 78 columns wide, so a cell can grow by just one column before the line
// passes 79.
std::string PassLine(const Cells& c) {
  return c.date + "  " + c.aos + " " + c.aosAzimuth + "  " + c.los + " " + c.losAzimuth + "  " +
         c.top + " " + c.topAzimuth + " " + c.elevation + " " + c.range + " " + c.duration +
         Ending(c);
}

// Leaves out the highest point's time and azimuth and puts single blanks between cells to make
// room for the name; its heading is 77 columns wide.
std::string TimetableLine(const std::string& name, const Cells& c) {
  return PadRight(name, kNameCell) + " " + c.date + " " + c.aos + " " + c.aosAzimuth + " " + c.los +
         " " + c.losAzimuth + " " + c.elevation + " " + c.range + " " + c.duration + Ending(c);
}

// Both endings bring their own leading blank; a count of 0 takes the plural.
std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace

std::string DateOfJulian(double julian) { return DateText(MomentOf(julian, 1).dayNumber); }

namespace {

// "YYYY-MM-DD HH:MM" of a Julian date, rounded to the minute.
std::string DateAndMinute(double julian) {
  // Date and time come from one Moment rounded to 60 seconds, so 23:59:45 shows as 00:00 with the
  // next day's date.
  const Moment m = MomentOf(julian, 60);
  return DateText(m.dayNumber) + " " + TimeText(m.second, false);
}

// TimetableLines replaces the first nine characters of this sentence, "No passes", so a new
// opening here needs a change there too.
std::string NoPasses(std::int32_t minElevation, std::int32_t count, const char* unit) {
  return "No passes above " + std::to_string(minElevation) + " degrees in the next " +
         std::to_string(count) + " " + unit + (count == 1 ? "." : "s.");
}

// "Always in view: A, B." in lines of at most 79 columns, the later ones indented; the
// satellites only counted end it as "and N more.".
void AddNameList(std::vector<std::string>& lines, const std::string& lead,
                 const NamedSatellites& named) {
  constexpr std::size_t kWidth = 79;
  const std::vector<std::string>& names = named.names;
  // Each name with its punctuation is one piece that is never split between lines. Names A and B
  // with 3 more give "A,", "B", "and", "3", "more."; with no names the "and" is dropped.
  std::vector<std::string> pieces;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const bool last = k + 1 == names.size();
    pieces.push_back(names[k] + (!last ? "," : named.more > 0 ? "" : "."));
  }
  if (named.more > 0) {
    for (const std::string& word : {std::string(names.empty() ? "" : "and"),
                                    std::to_string(named.more), std::string("more.")}) {
      if (!word.empty()) pieces.push_back(word);
    }
  }
  std::string line = lead;
  for (const std::string& piece : pieces) {
    // The second condition keeps the first piece on the lead's line however long it is, so the
    // lead never stands alone.
    if (line.size() + 1 + piece.size() > kWidth && line.size() > lead.size()) {
      lines.push_back(line);
      // One blank is enough here, since the line below adds the second before the piece.
      line.assign(1, ' ');  // the later lines indented by two
    }
    line += ' ';
    line += piece;
  }
  lines.push_back(line);
}

bool Named(const NamedSatellites& named) { return !named.names.empty() || named.more > 0; }

// "MM-DD HH:MM, E degrees" of a pass: its AOS, the seconds cut, and its highest elevation.
std::string WhenAndHow(const orbit::Pass& pass) {
  const Moment aos = MomentOf(pass.aos.julian, 1);
  return MonthDay(aos.dayNumber) + " " + TimeText(aos.second, false) + ", " +
         common::FixedReal(pass.highest.elevation, 1, 1) + " degrees";
}

// Needs at least one pass, as best starts at the front. Next is the first in the list not in
// progress, so the passes must come in order of time. Of equally high passes the earliest in the
// list stays best, because the comparison is strict.
std::string NextAndBest(const std::vector<orbit::Pass>& passes) {
  const orbit::Pass* next = nullptr;
  const orbit::Pass* best = &passes.front();
  for (const orbit::Pass& pass : passes) {
    if (next == nullptr && !pass.inProgress) next = &pass;
    if (pass.highest.elevation > best->highest.elevation) best = &pass;
  }
  const std::string bestText = WhenAndHow(*best) + ", azimuth " +
                               std::to_string(common::RoundHalfEven(best->highest.azimuth) % 360) +
                               ".";
  // Best is never null, so a null next cannot match it and goes on to the following test.
  if (next == best) return "Next and best: " + bestText;
  if (next == nullptr) return "Best: " + bestText;
  return "Next: " + WhenAndHow(*next) + ". Best: " + bestText;
}

}  // namespace

std::vector<std::string> PassTableLines(const PassCaption& caption,
                                        const orbit::PassReport& report) {
  const std::string degrees = std::to_string(caption.minElevation);
  std::vector<std::string> lines = {caption.name + " over " + caption.locator + " above " +
                                    degrees + " degrees, from " +
                                    DateAndMinute(caption.startJulian) + " UTC:"};
  // Tested before the empty list, so that a satellite that never sets is not reported as having no
  // passes.
  if (report.alwaysAbove) {
    lines.push_back("Always in view above " + degrees + " degrees: azimuth " +
                    std::to_string(common::RoundHalfEven(report.atStart.azimuth) % 360) +
                    ", elevation " + common::FixedReal(report.atStart.elevation, 1, 1) + ".");
    return lines;
  }
  if (report.passes.empty()) {
    lines.push_back(NoPasses(caption.minElevation, caption.days, "day"));
    return lines;
  }
  lines.push_back(PassLine(Heading()));
  bool inProgress = false;
  for (const orbit::Pass& pass : report.passes) {
    lines.push_back(PassLine(CellsOf(pass)));
    inProgress = inProgress || pass.inProgress;
  }
  if (inProgress) lines.push_back(kInProgressNote);
  // The list is known not to be empty here, as NextAndBest requires.
  lines.push_back(NextAndBest(report.passes));
  return lines;
}

std::vector<std::string> TimetableLines(const TimetableCaption& caption,
                                        const std::vector<std::string>& names,
                                        const std::vector<orbit::TimetablePass>& rows,
                                        const TimetableNotes& notes) {
  std::vector<std::string> lines = {"Passes over " + caption.locator + " above " +
                                    std::to_string(caption.minElevation) + " degrees in " +
                                    std::to_string(caption.hours) + " hours from " +
                                    DateAndMinute(caption.startJulian) + " UTC:"};
  const bool named =
      Named(notes.inViewAtStart) || Named(notes.highOrbits) || Named(notes.alwaysInView);
  const bool refused = notes.leftOut > 0 || notes.notPredicted > 0 || notes.tooCostly > 0;
  if (!rows.empty()) {
    lines.push_back(TimetableLine("Satellite", Heading()));
    for (const orbit::TimetablePass& row : rows) {
      // row.satellite is used as an index without a check, so names must hold an entry for every
      // satellite that has a row.
      lines.push_back(TimetableLine(names[row.satellite], CellsOf(row.pass)));
    }
  } else if (notes.predicted > 0 || !refused) {
    std::string none = NoPasses(caption.minElevation, caption.hours, "hour");
    if (named) none.replace(0, 9, "No other passes");
    lines.push_back(none);
  }
  if (notes.later > 0) {
    lines.push_back(Counted(notes.later, " later pass is", " later passes are") +
                    " not listed: the table shows the first " + std::to_string(notes.most) + ".");
  }
  if (Named(notes.inViewAtStart)) {
    AddNameList(lines, "Not listed, in view at the start:", notes.inViewAtStart);
  }
  if (Named(notes.highOrbits)) {
    AddNameList(lines, "Not listed, high orbits up for hours:", notes.highOrbits);
  }
  if (Named(notes.alwaysInView)) AddNameList(lines, "Always in view:", notes.alwaysInView);
  if (notes.leftOut > 0) {
    // "All" is said only when no satellite was predicted or refused for another reason, and more
    // than one was left out: "All 3 satellites left out", but "1 satellite left out".
    const bool all = notes.predicted == 0 && notes.notPredicted == 0 && notes.tooCostly == 0;
    lines.push_back((all && notes.leftOut > 1 ? "All " : "") +
                    Counted(notes.leftOut, " satellite", " satellites") +
                    " left out: elements over " + std::to_string(orbit::kMostDaysFromEpoch) +
                    " days from the start, or unusable.");
  }
  if (notes.notPredicted > 0) {
    lines.push_back(Counted(notes.notPredicted, " satellite", " satellites") +
                    " not predicted: the message's work budget is spent.");
  }
  if (notes.tooCostly > 0) {
    lines.push_back(Counted(notes.tooCostly, " satellite", " satellites") +
                    " not predicted: more work than one satellite may take.");
  }
  return lines;
}

}  // namespace formats
