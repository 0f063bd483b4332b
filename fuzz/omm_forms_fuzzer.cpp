// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as OMM in CSV, KVN, XML or JSON (the first byte chooses the form and
// the size of the pieces the text comes in).
//
// Each form must read the same sets, problems and break whether the text comes whole or in
// small pieces, and every set it reads must be one a record can hold: a name, a catalog
// number of 1 to 9 digits, an epoch of 1957 to 2056 that exists, finite elements, an
// eccentricity from 0 to below 1 and a mean motion above 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/omm_json.h"
#include "formats/omm_lines.h"
#include "formats/omm_xml.h"
#include "fuzz/harness.h"

namespace {

using Reader = formats::OmmScan (*)(const formats::PieceSource&);

constexpr Reader kReaders[] = {formats::ReadOmmCsv, formats::ReadOmmKvn, formats::ReadOmmXml,
                               formats::ReadOmmJson};

formats::OmmScan Read(Reader reader, const std::string& text, std::size_t size) {
  std::size_t at = 0;
  return reader([&](std::string& piece) {
    if (at >= text.size()) return false;
    piece = text.substr(at, size);
    at += piece.size();
    return true;
  });
}

std::string Summary(const formats::OmmScan& scan) {
  std::string text = scan.broken + "@" + std::to_string(scan.brokenLine) + "|";
  for (const formats::KepsSet& set : scan.sets) {
    text += set.record.name + "#" + std::to_string(set.record.catalogNumber) + "@" +
            std::to_string(set.line) + "|";
  }
  for (const formats::KepsProblem& p : scan.problems) {
    text += std::to_string(p.line) + " " + p.satellite + ": " + p.text + "|";
  }
  return text;
}

void CheckSet(const satdb::SatRecord& r) {
  fuzz::Require(!r.name.empty(), "a set without a name");
  fuzz::Require(r.catalogNumber >= 1 && r.catalogNumber <= 999999999, "a catalog number");
  fuzz::Require(r.epochYear >= 1957 && r.epochYear <= 2056, "an epoch year");
  fuzz::Require(r.epochDay >= 1.0 && r.epochDay < 367.0, "an epoch day");
  for (double value : {r.inclination, r.raan, r.argPerigee, r.meanAnomaly, r.decayRate}) {
    fuzz::Require(std::isfinite(value), "an element that is not finite");
  }
  fuzz::Require(r.eccentricity >= 0 && r.eccentricity < 1, "an eccentricity");
  fuzz::Require(std::isfinite(r.meanMotion) && r.meanMotion > 0, "a mean motion");
  fuzz::Require(r.elementSet >= 0 && r.epochRev >= 0, "an element set or revolution");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Reader reader = kReaders[data[0] % 4];
  std::size_t pieces = static_cast<std::size_t>(data[0] / 4 % 7 + 1);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  formats::OmmScan whole = Read(reader, text, text.size() + 1);
  fuzz::Require(Summary(whole) == Summary(Read(reader, text, pieces)), "another reading in pieces");
  for (const formats::KepsSet& set : whole.sets) CheckSet(set.record);
  return 0;
}
