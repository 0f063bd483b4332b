// SPDX-License-Identifier: GPL-2.0-or-later
// The two line forms of OMM: CSV with its header row, and KVN's "KEYWORD = value" lines.
//
//   CSV  OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,...     the header: the keywords, any order
//        ISS (ZARYA),1998-067A,2018-01-20T21:44:34.499904,15.54...   one message a row
//   KVN  CCSDS_OMM_VERS = 2.0                           begins each message
//        OBJECT_NAME = ISS (ZARYA)
//        MEAN_MOTION = 15.54 [rev/day]                  a unit in brackets is passed over
//        COMMENT any text                               passed over, as blank lines are
// Lines end in CR LF, CR or LF. A CSV field may be quoted ("A, B"; "" for a quote), and a
// quoted field may hold line ends: its row then goes on over the next line.
#pragma once

#include "formats/omm_set.h"

namespace formats {

// The longest line of either form; a longer one is a fault of its message.
constexpr std::size_t kLongestOmmLine = 4096;

// The messages of a CSV text: a row with more or fewer fields than the header is skipped, and
// so is one longer than kLongestOmmLine characters.
OmmScan ReadOmmCsv(const PieceSource& next);
OmmScan ReadOmmCsv(const PieceSource& next, const ElementSink* sink);

// The messages of a KVN text: a line that is not KEYWORD = value spoils its message.
OmmScan ReadOmmKvn(const PieceSource& next);
OmmScan ReadOmmKvn(const PieceSource& next, const ElementSink* sink);

// True when the header row names the OMM keywords NORAD_CAT_ID or OBJECT_NAME as a column.
bool LooksLikeOmmCsv(std::string_view firstLine);

// True when the line is KEYWORD = value, the keyword in capitals, digits and "_".
bool LooksLikeKvnLine(std::string_view line);

// True when the line, its leading blanks already taken away, is a KVN comment: it begins
// "COMMENT".
bool IsKvnComment(std::string_view line);

}  // namespace formats
