// SPDX-License-Identifier: GPL-2.0-or-later
// OMM in JSON: an array of objects, one message each, or one object, as CelesTrak and
// Space-Track publish it.
//
//   [{"OBJECT_NAME":"ISS (ZARYA)","OBJECT_ID":"1998-067A","EPOCH":"2018-01-20T21:44:34.499904",
//     "MEAN_MOTION":15.54,...,"NORAD_CAT_ID":25544,...},...]
// Numbers may be JSON numbers or strings that hold them. Read with nlohmann's JSON library
// event by event, a piece of the file at a time.
#pragma once

#include "formats/omm_set.h"

namespace formats {

// The messages of a JSON text. A text that is not JSON, or is cut short, is broken at the
// line of the fault; an element of the array that is not an object is a problem of its own.
OmmScan ReadOmmJson(const PieceSource& next);
// The same, each set and problem handed to sink as it is read (see OmmScan).
OmmScan ReadOmmJson(const PieceSource& next, const ElementSink* sink);

}  // namespace formats
