// SPDX-License-Identifier: GPL-2.0-or-later
// One file of element sets read in the form its content shows: keps text (NASA two-line sets
// and AMSAT blocks) or an Orbit Mean-Elements Message in CSV, XML, JSON or KVN.
//
//   the file begins with (after blanks)     form
//   "<"                                     OMM in XML
//   "[" or "{"                              OMM in JSON
//   a line with the column NORAD_CAT_ID     OMM in CSV
//     or OBJECT_NAME among commas
//   KEYWORD = value                         OMM in KVN
//   anything else                           keps text
// A UTF-8 byte order mark before it is passed over; a file that begins with a UTF-16 one
// (FF FE or FE FF) is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/keps_scanner.h"

namespace satdat {

enum class ElementForm { keps, csv, xml, json, kvn };

// "keps text", "OMM in CSV", ...
const char* FormName(ElementForm form);

// The form of a file that begins with start (its first bytes, a UTF-8 byte order mark allowed).
ElementForm DetectForm(std::string_view start);

struct ElementFile {
  ElementForm form = ElementForm::keps;
  std::size_t sets = 0;      // the sets handed on
  std::size_t problems = 0;  // the sets skipped
  std::string broken;        // why no set of a broken OMM file counts, empty when it is sound
  std::size_t brokenLine = 0;
  std::size_t longLine = 0;  // keps text: the first line cut at 255 characters, 0 for none
};

// Reads the file at path, handing sink each set in the order of the file and each problem as
// it is found; a set whose elements are not physically sound (UnsoundElement) is a problem.
// When the file turns out broken, the sets already handed on must not count. False with
// reason when it cannot be read.
[[nodiscard]] bool ReadElementFile(const std::string& path, const formats::ElementSink& sink,
                                   ElementFile& file, std::string& reason);

}  // namespace satdat
