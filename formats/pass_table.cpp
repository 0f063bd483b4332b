// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a pass prediction.
#include "formats/pass_table.h"

#include <cmath>

#include "common/number_format.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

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
  if (!(julian >= kFirstJulian)) julian = kFirstJulian;
  if (julian > kLastJulian) julian = kLastJulian;
  const double seconds = (julian + 0.5) * static_cast<double>(kSecondsPerDay);
  const std::int64_t rounded = std::llround(seconds / static_cast<double>(unit)) * unit;
  return {static_cast<std::int32_t>(rounded / kSecondsPerDay),
          static_cast<std::int32_t>(rounded % kSecondsPerDay)};
}

std::string DateText(std::int32_t dayNumber) {
  const satdb::CalendarDate date = satdb::DateOfDayNumber(dayNumber);
  return common::ZeroPadded(date.year, 4) + "-" + common::ZeroPadded(date.month, 2) + "-" +
         common::ZeroPadded(date.day, 2);
}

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

std::string Azimuth(double degrees) {
  return common::PaddedInt(common::RoundHalfEven(degrees) % 360, 3);
}

std::string Row(const orbit::Pass& pass) {
  const Moment aos = MomentOf(pass.aos.julian, 1);
  const Moment top = MomentOf(pass.highest.julian, 1);
  const Moment los = MomentOf(pass.los.julian, 1);
  const std::string losTime = pass.losFound ? TimeText(los.second, true) : "--:--:--";
  const std::string losAzimuth = pass.losFound ? Azimuth(pass.los.azimuth) : "---";
  return DateText(aos.dayNumber) + "  " + TimeText(aos.second, true) + " " +
         Azimuth(pass.aos.azimuth) + "  " + losTime + " " + losAzimuth + "  " +
         TimeText(top.second, true) + " " + Azimuth(pass.highest.azimuth) + " " +
         common::FixedReal(pass.highest.elevation, 5, 1);
}

}  // namespace

std::string DateOfJulian(double julian) { return DateText(MomentOf(julian, 1).dayNumber); }

namespace {

// "YYYY-MM-DD HH:MM" of a Julian date, rounded to the minute.
std::string DateAndMinute(double julian) {
  const Moment m = MomentOf(julian, 60);
  return DateText(m.dayNumber) + " " + TimeText(m.second, false);
}

}  // namespace

std::vector<std::string> PassTableLines(const PassCaption& caption,
                                        const orbit::PassReport& report) {
  const std::string degrees = std::to_string(caption.minElevation);
  std::vector<std::string> lines = {"Passes of " + caption.name + " over " + caption.locator +
                                    " from " + DateAndMinute(caption.startJulian) + " UTC:"};
  if (report.alwaysAbove) {
    lines.push_back("Always in view above " + degrees + " degrees: azimuth " +
                    std::to_string(common::RoundHalfEven(report.atStart.azimuth) % 360) +
                    ", elevation " + common::FixedReal(report.atStart.elevation, 1, 1) + ".");
    return lines;
  }
  if (report.passes.empty()) {
    lines.push_back("No passes above " + degrees + " degrees in the next " +
                    std::to_string(caption.days) + " days.");
    return lines;
  }
  lines.push_back("Date        AOS       Az  LOS       Az  Highest   Az    El");
  for (const orbit::Pass& pass : report.passes) lines.push_back(Row(pass));
  return lines;
}

}  // namespace formats
