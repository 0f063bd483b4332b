// SPDX-License-Identifier: GPL-2.0-or-later
// One Orbit Mean-Elements Message (OMM) read into a record, whatever form it came in.
#include "formats/omm_set.h"

#include <array>
#include <string>

#include "common/text_rules.h"
#include "formats/element_bounds.h"
#include "formats/keps_fields.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

using satdb::SatRecord;

// Each message, gathered as keyword and value pairs by the CSV, KVN or JSON reader, becomes one
// record or one reported problem here. ReadOmmSet walks the keyword table, finds the field for
// each row and hands it to that row's reader, which stores or checks the value; the first failure
// ends the message. TakeOmmMessage wraps this and passes the outcome to the scan's sink when there
// is one, else to the scan's own lists. A bad message leaves the scan going, whereas BreakOmmScan
// records a fault of the text as a whole.
constexpr double kSecondsPerDay = 86400.0;

// What the keyword's value is read into; false with why when the value cannot be stored.
using ReadValue = bool (*)(const OmmField& field, SatRecord& record, std::string& why);

struct OmmKeyword {
  const char* keyword;
  ReadValue read;
};

// CSV and KVN values always arrive as text, so only JSON can fail here. The wording follows the
// kind: a bare 5 gives "is the number 5, not a string", a null gives "is null, not a string".
bool IsText(const OmmField& field, std::string& why) {
  if (field.kind == OmmValueKind::text) return true;
  std::string what = field.kind == OmmValueKind::number ? "the number " : "";
  why = field.keyword + " is " + what + field.value + ", not a string";
  return false;
}

bool Real(const OmmField& field, double& value, std::string& why) {
  if (field.kind == OmmValueKind::other) {
    why = field.keyword + " is " + field.value + ", not a number";
    return false;
  }
  if (ParseReal(field.value, value)) return true;
  why = field.keyword + " \"" + field.value + "\" is not a finite number";
  return false;
}

bool Whole(const OmmField& field, std::int32_t& value, std::string& why) {
  if (field.kind == OmmValueKind::other) {
    why = field.keyword + " is " + field.value + ", not a number";
    return false;
  }
  if (ParseInteger(field.value, false, value) && value >= 0) return true;
  why = field.keyword + " \"" + field.value + "\" is not a whole number from 0 to 2147483647";
  return false;
}

bool ReadName(const OmmField& field, SatRecord& r, std::string& why) {
  if (!IsText(field, why)) return false;
  r.name = field.value;
  if (!r.name.empty()) return true;
  why = "OBJECT_NAME is empty";
  return false;
}

// Only plain digits pass, so a sign, a decimal point or an Alpha-5 letter is refused, and so is
// zero. Leading zeros count towards the length limit.
bool ReadCatalog(const OmmField& field, SatRecord& r, std::string& why) {
  std::string_view digits = field.value;
  std::uint32_t value = 0;
  if (field.kind == OmmValueKind::other) {
    why = "NORAD_CAT_ID is " + field.value + ", not a number";
    return false;
  }
  bool sound = !digits.empty() && common::AllDigits(digits);
  // The length is tested before the value is parsed; nine digits reach at most 999999999, which
  // fits the signed 32-bit field, so the cast below cannot overflow.
  if (sound && digits.size() <= kCatalogDigits && common::ParseUnsigned(digits, value) &&
      value > 0) {
    r.catalogNumber = static_cast<std::int32_t>(value);
    return true;
  }
  why = "NORAD_CAT_ID \"" + field.value + "\" is no catalog number of 1 to 9 digits";
  return false;
}

bool ReadEpoch(const OmmField& field, SatRecord& r, std::string& why) {
  if (!IsText(field, why)) return false;
  if (ParseOmmEpoch(field.value, r.epochYear, r.epochDay)) return true;
  why = "EPOCH \"" + field.value + "\" is no UTC date and time from " +
        std::to_string(satdb::kFirstEpochYear) + " to " + std::to_string(satdb::kLastEpochYear);
  return false;
}

bool ReadEccentricity(const OmmField& field, SatRecord& r, std::string& why) {
  if (!Real(field, r.eccentricity, why)) return false;
  // The value is already in the record when its range is tested, so a refused message leaves it
  // there; the record counts only when ReadOmmSet returns true.
  if (r.eccentricity >= 0 && r.eccentricity < 1) return true;
  why = "ECCENTRICITY " + field.value + " is not from 0 to below 1";
  return false;
}

bool ReadMeanMotion(const OmmField& field, SatRecord& r, std::string& why) {
  if (!Real(field, r.meanMotion, why)) return false;
  if (r.meanMotion > 0) return true;
  why = "MEAN_MOTION " + field.value + " is not above 0";
  return false;
}

bool ReadInclination(const OmmField& f, SatRecord& r, std::string& why) {
  return Real(f, r.inclination, why);
}
bool ReadRaan(const OmmField& f, SatRecord& r, std::string& why) { return Real(f, r.raan, why); }
bool ReadArgPerigee(const OmmField& f, SatRecord& r, std::string& why) {
  return Real(f, r.argPerigee, why);
}
bool ReadMeanAnomaly(const OmmField& f, SatRecord& r, std::string& why) {
  return Real(f, r.meanAnomaly, why);
}
bool ReadDecayRate(const OmmField& f, SatRecord& r, std::string& why) {
  return Real(f, r.decayRate, why);
}
bool ReadElementSet(const OmmField& f, SatRecord& r, std::string& why) {
  return Whole(f, r.elementSet, why);
}
bool ReadEpochRev(const OmmField& f, SatRecord& r, std::string& why) {
  return Whole(f, r.epochRev, why);
}

// A keyword that the record has no field for but whose value tells what the elements mean.
bool Expect(const OmmField& field, const char* meant, std::string& why) {
  // The comparison is exact, so "utc" is refused for "UTC". Nothing is stored, and a message
  // without the keyword passes because these rows are optional.
  if (field.kind == OmmValueKind::text && field.value == meant) return true;
  why = field.keyword + " is \"" + field.value + "\", not " + meant + "; the record holds only " +
        meant + " elements";
  return false;
}
bool TimeSystem(const OmmField& f, SatRecord&, std::string& why) { return Expect(f, "UTC", why); }
bool Theory(const OmmField& f, SatRecord&, std::string& why) { return Expect(f, "SGP4", why); }
// The record keeps no drag term from here: the value is parsed into a local, judged by
// UnsoundBstar, whose empty answer means sound, and then dropped.
bool Bstar(const OmmField& f, SatRecord&, std::string& why) {
  double bstar = 0;
  if (!Real(f, bstar, why)) return false;
  why = UnsoundBstar(bstar);
  return why.empty();
}
bool Frame(const OmmField& f, SatRecord&, std::string& why) { return Expect(f, "TEME", why); }

// Counts the table rows from OBJECT_NAME to REV_AT_EPOCH. A new required keyword must go among
// them and raise this number; an optional one goes after them.
constexpr std::size_t kRequired = 12;  // the first rows, which every message must give

// The order is also the order of checking: a message with several faults reports the one whose row
// comes first here, not the one on its earliest line.
constexpr std::array<OmmKeyword, 16> kKeywords = {{
    {"OBJECT_NAME", ReadName},
    {"NORAD_CAT_ID", ReadCatalog},
    {"EPOCH", ReadEpoch},
    {"MEAN_MOTION", ReadMeanMotion},
    {"ECCENTRICITY", ReadEccentricity},
    {"INCLINATION", ReadInclination},
    {"RA_OF_ASC_NODE", ReadRaan},
    {"ARG_OF_PERICENTER", ReadArgPerigee},
    {"MEAN_ANOMALY", ReadMeanAnomaly},
    {"MEAN_MOTION_DOT", ReadDecayRate},
    {"ELEMENT_SET_NO", ReadElementSet},
    {"REV_AT_EPOCH", ReadEpochRev},
    {"TIME_SYSTEM", TimeSystem},
    {"MEAN_ELEMENT_THEORY", Theory},
    {"REF_FRAME", Frame},
    {"BSTAR", Bstar},
}};

// The one field of the keyword; false with fault when it is given twice, or missing where
// required. found is nullptr for an optional keyword that is not given.
bool FindField(const OmmMessage& message, std::size_t row, const OmmField*& found,
               OmmFault& fault) {
  const char* keyword = kKeywords[row].keyword;
  found = nullptr;
  for (const OmmField& field : message.fields) {
    if (field.keyword != keyword) continue;
    // A repeat is refused even when both values are equal, for optional keywords too. The fault
    // carries the line of the second field and names the first.
    if (found != nullptr) {
      fault = {field.line, std::string(keyword) + " is given twice (also on line " +
                               std::to_string(found->line) + ")"};
      return false;
    }
    found = &field;
  }
  if (found != nullptr || row >= kRequired) return true;
  fault = {message.line, std::string(keyword) + " is missing"};
  return false;
}

// count digits of text from at, as a number; false when they are not all digits.
bool Number(std::string_view text, std::size_t at, std::size_t count, std::uint32_t& value) {
  if (at + count > text.size()) return false;
  std::string_view digits = text.substr(at, count);
  return common::AllDigits(digits) && common::ParseUnsigned(digits, value);
}

// A date as satdb::ReadDate reads it, or "YYYY-DDD", from the start of text: the year, the day
// of the year, and the length read.
bool DayOfYear(std::string_view text, std::uint16_t& year, std::uint32_t& day, std::size_t& used) {
  satdb::CalendarDate date;
  if (satdb::ReadDate(text, date, used)) {
    year = date.year;
    // Day 0 of January stands for the last day of the year before, so the difference starts at 1:
    // 20 January gives 20.
    day = static_cast<std::uint32_t>(satdb::DayNumber(date.day, date.month, date.year) -
                                     satdb::DayNumber(0, 1, date.year));
    return true;
  }
  std::uint32_t whole = 0;
  if (text.size() < 5 || text[4] != '-' || !Number(text, 0, 4, whole) ||
      whole < satdb::kFirstEpochYear || whole > satdb::kLastEpochYear) {
    return false;
  }
  year = static_cast<std::uint16_t>(whole);
  used = 8;
  const std::int32_t dayBefore = satdb::DayNumber(0, 1, year);  // the last day of the year before
  // 365 or 366 by the calendar, so day 366 passes only in a leap year.
  const auto daysInYear = static_cast<std::uint32_t>(satdb::DayNumber(31, 12, year) - dayBefore);
  return Number(text, 5, 3, day) && day >= 1 && day <= daysInYear;
}

// "hh:mm:ss" with any decimals of the second, as seconds of the day.
bool TimeOfDay(std::string_view text, double& seconds) {
  std::uint32_t hour = 0, minute = 0;
  if (text.size() < 8 || text[2] != ':' || text[5] != ':' || !Number(text, 0, 2, hour) ||
      !Number(text, 3, 2, minute) || hour > 23 || minute > 59) {
    return false;
  }
  std::string_view second = text.substr(6);
  // The digit checks come before ParseReal so that a sign or an exponent cannot pass as seconds.
  // The length test above ensures that two characters are there.
  if (!common::AllDigits(second.substr(0, 2))) return false;
  if (second.size() > 2 && (second[2] != '.' || !common::AllDigits(second.substr(3)))) {
    return false;
  }
  double value = 0;
  // A leap second, written 60, is refused.
  if (!ParseReal(second, value) || value >= 60.0) return false;
  seconds = hour * 3600.0 + minute * 60.0 + value;
  return true;
}

}  // namespace

// The year and day are written only on success. For 2018-01-20T21:44:34.499904 the day of the year
// is 20 and the time is 78274.499904 seconds, so day becomes about 20.905955. One closing Z is
// dropped first; a date without a time is refused.
bool ParseOmmEpoch(std::string_view text, std::uint16_t& year, double& day) {
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  std::uint16_t whole = 0;
  std::uint32_t dayOfYear = 0;
  std::size_t used = 0;
  if (!DayOfYear(text, whole, dayOfYear, used)) return false;
  double seconds = 0;
  if (text.size() <= used || text[used] != 'T' || !TimeOfDay(text.substr(used + 1), seconds)) {
    return false;
  }
  year = whole;
  day = dayOfYear + seconds / kSecondsPerDay;
  return true;
}

// Fields whose keyword is not in the table are passed over without a fault. On false the set may
// be partly filled and must not be used.
bool ReadOmmSet(const OmmMessage& message, KepsSet& set, OmmFault& fault) {
  set = KepsSet{};
  set.line = message.line;
  for (std::size_t row = 0; row < kKeywords.size(); ++row) {
    const OmmField* field = nullptr;
    if (!FindField(message, row, field, fault)) return false;
    // Only an optional keyword gets here without a field, as FindField has already failed for a
    // missing required one.
    if (field == nullptr) continue;
    std::string why;
    if (kKeywords[row].read(*field, set.record, why)) continue;
    fault = {field->line, why};
    return false;
  }
  return true;
}

void TakeOmmMessage(OmmScan& scan, const OmmMessage& message) {
  KepsSet set;
  OmmFault fault;
  if (ReadOmmSet(message, set, fault)) {
    if (scan.sink != nullptr) {
      scan.sink->set(set);
    } else {
      scan.sets.push_back(std::move(set));
    }
    return;
  }
  AddOmmProblem(scan, message, fault.line, fault.text);
}

// Also called for a KVN message spoiled by a bad line, so the name is looked up in whatever fields
// were gathered. Without a usable one the problem is filed under "message 3" or the like, by the
// message's index.
void AddOmmProblem(OmmScan& scan, const OmmMessage& message, std::size_t line, std::string text) {
  std::string satellite;
  for (const OmmField& field : message.fields) {
    if (field.keyword == "OBJECT_NAME" && field.kind == OmmValueKind::text) {
      satellite = field.value;
      break;
    }
  }
  if (satellite.empty()) satellite = "message " + std::to_string(message.index);
  AddScanProblem(scan, {line, satellite, std::move(text)});
}

void AddScanProblem(OmmScan& scan, KepsProblem problem) {
  if (scan.sink != nullptr) {
    scan.sink->problem(problem);
  } else {
    scan.problems.push_back(std::move(problem));
  }
}

// The first reason stands and later ones are dropped. A non-empty broken is what marks the scan as
// broken, so why must not be empty; the CSV reader tests it to pass over the remaining rows.
void BreakOmmScan(OmmScan& scan, std::size_t line, std::string why) {
  if (!scan.broken.empty()) return;
  scan.broken = std::move(why);
  scan.brokenLine = line;
}

}  // namespace formats
