// SPDX-License-Identifier: GPL-2.0-or-later
// One Orbit Mean-Elements Message (OMM) read into a record, whatever form it came in.
//
//   keyword             record field     keyword              record field
//   OBJECT_NAME         name             ARG_OF_PERICENTER    argPerigee
//   NORAD_CAT_ID        catalogNumber    MEAN_ANOMALY         meanAnomaly
//   EPOCH               epochYear, Day   MEAN_MOTION          meanMotion
//   INCLINATION         inclination      MEAN_MOTION_DOT      decayRate
//   RA_OF_ASC_NODE      raan             ELEMENT_SET_NO       elementSet
//   ECCENTRICITY        eccentricity     REV_AT_EPOCH         epochRev
// TIME_SYSTEM, MEAN_ELEMENT_THEORY and REF_FRAME, where given, must be UTC, SGP4 and TEME;
// BSTAR, where given, must be a number the two-line form holds (it is not stored); every other
// keyword (OBJECT_ID, COMMENT, the header's...) is passed over.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "formats/keps_scanner.h"
#include "formats/keps_set.h"

namespace formats {

enum class OmmValueKind {
  text,    // a string of XML, KVN, CSV or JSON
  number,  // a JSON number, as written
  other,   // a JSON true, false, null, object or array
};

struct OmmField {
  std::string keyword;
  std::string value;  // trimmed; a JSON number as written, other JSON values as "null", "true",
                      // "false", "an object" or "an array"
  OmmValueKind kind = OmmValueKind::text;
  std::size_t line = 0;  // where the value stands, counted from 1
};

// One message as read from its form: the fields in their order, and where it begins.
struct OmmMessage {
  std::vector<OmmField> fields;
  std::size_t line = 0;   // its first line, counted from 1
  std::size_t index = 0;  // the message's number in its file, counted from 1
};

// Why a message was not read: the line at fault and what is wrong.
struct OmmFault {
  std::size_t line = 0;
  std::string text;
};

// The longest catalog number the import takes: nine digits.
constexpr std::size_t kCatalogDigits = 9;

// Reads the message into set (set.line its first line, the name as given, the epoch's full
// year). False with fault when a used keyword is missing, given twice or holds what the record
// cannot hold (no number, NaN, an infinity, a date that does not exist, a catalog number of
// more than nine digits); set is then of no meaning.
[[nodiscard]] bool ReadOmmSet(const OmmMessage& message, KepsSet& set, OmmFault& fault);

// An OMM epoch, YYYY-MM-DDThh:mm:ss with any fraction of a second (the date as
// satdb::ReadDate reads it, so also YYYY-M-D; or YYYY-DDDThh:mm:ss, the day of the year), UTC,
// a "Z" allowed at its end, in the years 1957 to 2056 that a record holds, as a year and a
// day of the year with its fraction (1.0 is 1 January, 00:00).
[[nodiscard]] bool ParseOmmEpoch(std::string_view text, std::uint16_t& year, double& day);

// The sets of one OMM file in its order, the messages that could not be read, and, when the
// file itself is broken (not well-formed, cut short, a value beyond every bound), why and
// where: then no set of it counts.
struct OmmScan {
  std::vector<KepsSet> sets;          // none when sink is given
  std::vector<KepsProblem> problems;  // none when sink is given
  const ElementSink* sink = nullptr;  // where sets and problems go as they are read, if given
  std::string broken;                 // empty when the file could be read to its end
  std::size_t brokenLine = 0;
};

// Reads the message into a set of scan, or into one of its problems.
void TakeOmmMessage(OmmScan& scan, const OmmMessage& message);

// Adds problem to scan, or hands it to scan's sink.
void AddScanProblem(OmmScan& scan, KepsProblem problem);

// Adds a problem of the message at line to scan, the message named by its OBJECT_NAME as far
// as it is known, or else by its number.
void AddOmmProblem(OmmScan& scan, const OmmMessage& message, std::size_t line, std::string text);

// Marks scan as broken at line (the first such mark stays).
void BreakOmmScan(OmmScan& scan, std::size_t line, std::string why);

// Puts the next piece of a file's text into piece (at least one byte); false at its end.
using PieceSource = std::function<bool(std::string& piece)>;

// The longest value or token of a file that is read; what is longer breaks the file, which
// keeps the memory that a file of one endless line takes within bounds.
constexpr std::size_t kLongestToken = 1 << 20;

}  // namespace formats
