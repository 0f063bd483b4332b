// SPDX-License-Identifier: GPL-2.0-or-later
// OMM in XML: the omm elements of an ndm document, or one omm as the whole document.
//
//   <ndm><omm><header>...</header><body><segment>
//     <metadata><OBJECT_NAME>ISS (ZARYA)</OBJECT_NAME>...</metadata>
//     <data><meanElements><EPOCH>...</EPOCH>...</meanElements>
//           <tleParameters><NORAD_CAT_ID>25544</NORAD_CAT_ID>...</tleParameters></data>
//   </segment></body></omm>...</ndm>
// Within an omm, every element that holds text and no element is a keyword and its value,
// wherever it stands. Read with expat, a piece at a time.
#pragma once

#include "formats/omm_set.h"

namespace formats {

// The messages of an XML text. A text that is not well-formed XML, or is cut short, is broken
// at the line of the fault.
OmmScan ReadOmmXml(const PieceSource& next);
// The same, each set and problem handed to sink as it is read (see OmmScan).
OmmScan ReadOmmXml(const PieceSource& next, const ElementSink* sink);

}  // namespace formats
