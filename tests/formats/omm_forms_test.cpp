// SPDX-License-Identifier: GPL-2.0-or-later
// The OMM forms (omm_lines, omm_xml, omm_json): the same sets whatever the pieces the text
// comes in, and what each form allows and refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/omm_json.h"
#include "formats/omm_lines.h"
#include "formats/omm_xml.h"
#include "support/library_words.h"

namespace formats {
namespace {

using Reader = OmmScan (*)(const PieceSource&);
using testing_support::InProjectWords;
using testing_support::kLibraryWords;

// text handed on in pieces of size bytes.
OmmScan Read(Reader reader, const std::string& text, std::size_t size) {
  // Lives in this frame and is captured by reference, which works because the reader pulls its
  // pieces before it returns.
  std::size_t at = 0;
  return reader([&](std::string& piece) {
    if (at >= text.size()) return false;
    // substr shortens the last piece to what is left. size must be above 0, or at would stand
    // still and the source would never end.
    piece = text.substr(at, size);
    at += piece.size();
    return true;
  });
}

std::string Names(const OmmScan& scan) {
  // Puts a whole scan into one string, so that one comparison covers sets, problems and the fatal
  // fault. A set reads name@line#number; a problem starts with "!" and its line.
  std::string names;
  for (const KepsSet& set : scan.sets) {
    names += set.record.name + "@" + std::to_string(set.line) + "#" +
             std::to_string(set.record.catalogNumber) + ";";
  }
  for (const KepsProblem& p : scan.problems) {
    names += "!" + std::to_string(p.line) + " " + p.satellite + ": " + p.text + ";";
  }
  if (!scan.broken.empty())
    names += "broken " + std::to_string(scan.brokenLine) + ": " + scan.broken;
  return names;
}

const char kElements[] =
    "EPOCH=2018-01-20T21:44:34.5|MEAN_MOTION=14.19549727|ECCENTRICITY=0.0000893|"
    "INCLINATION=98.7126|RA_OF_ASC_NODE=321.471|ARG_OF_PERICENTER=65.968|MEAN_ANOMALY=294.1589|"
    "ELEMENT_SET_NO=999|REV_AT_EPOCH=901|MEAN_MOTION_DOT=-3.6e-07";

using FieldText = std::string (*)(const std::string& keyword, const std::string& value);

// The elements in one form: each field as field writes it.
std::string Elements(FieldText field) {
  std::string out, text = kElements;
  for (std::size_t at = 0; at < text.size();) {
    // The last field has no '|' after it, so find gives npos and the text's size takes its place;
    // at then passes the end and the loop stops.
    std::size_t end = std::min(text.find('|', at), text.size());
    std::size_t equals = text.find('=', at);
    out += field(text.substr(at, equals - at), text.substr(equals + 1, end - equals - 1));
    at = end + 1;
  }
  return out;
}

// Ends in CRLF while the cases' own lines end in LF, so one KVN text mixes both.
std::string KvnField(const std::string& k, const std::string& v) { return k + " = " + v + "\r\n"; }
std::string XmlField(const std::string& k, const std::string& v) {
  return "<" + k + ">" + v + "</" + k + ">\n";
}
// Leaves a comma after each member, so the text that follows must add another one, as the "X"
// members do. Numbers are written as strings here.
std::string JsonField(const std::string& k, const std::string& v) {
  return "\"" + k + "\":\"" + v + "\",";
}

struct FormCase {
  const char* what;
  Reader reader;
  std::string text;
  std::string expected;
};

std::vector<FormCase> Cases() {
  std::string kvn = Elements(KvnField);
  std::string json = Elements(JsonField);
  return {
      {"KVN: two messages, a comment, a unit, a name in brackets", ReadOmmKvn,
       "CCSDS_OMM_VERS = 2.0\nCOMMENT made here\nOBJECT_NAME = NOAA 16 [-]\nNORAD_CAT_ID = "
       "26536\n" +
           kvn + "CCSDS_OMM_VERS = 2.0\n\nOBJECT_NAME = AO-7\nNORAD_CAT_ID = 7530 [n]\n" + kvn,
       "NOAA 16 [-]@1#26536;AO-7@15#7530;"},
      {"KVN: a line that is no KEYWORD = value spoils its message", ReadOmmKvn,
       "OBJECT_NAME = AO-7\nNORAD_CAT_ID = 7530\nnonsense\n" + kvn,
       "!3 AO-7: line 3 is not KEYWORD = value;"},
      {"CSV: columns in any order, quotes, blank lines", ReadOmmCsv,
       "NORAD_CAT_ID,OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
       "ARG_OF_PERICENTER,MEAN_ANOMALY,ELEMENT_SET_NO,REV_AT_EPOCH,MEAN_MOTION_DOT\r\n"
       "7530,\"AO-7, \"\"OSCAR\"\" 7\",2018-01-20T21:44:34.5,12.536,0.0012,101.7,1,2,3,999,5,0\r\n"
       "\r\n"
       "7530,AO-7,2018-01-20T21:44:34.5,12.536,0.0012,101.7,1,2,3,999,5\r\n",
       "AO-7, \"OSCAR\" 7@2#7530;!4 AO-7: the row has 11 fields, the header (line 1) 12;"},
      {"CSV: no header", ReadOmmCsv, "\r\n\r\n", "broken 1: no header row"},
      {"XML: one bare omm, containers and empty elements", ReadOmmXml,
       "<?xml version=\"1.0\"?>\n<omm><header><COMMENT/></header><body><segment><metadata>"
       "<OBJECT_NAME> AO-7 </OBJECT_NAME><NORAD_CAT_ID>7530</NORAD_CAT_ID></metadata><data>" +
           Elements(XmlField) + "</data></segment></body></omm>\n",
       "AO-7@2#7530;"},
      {"XML: a mismatched tag", ReadOmmXml, "<ndm>\n<omm>\n</ndm>",
       "broken 3: not well-formed XML: " + std::string(kLibraryWords)},
      {"JSON: one object, strings for numbers", ReadOmmJson,
       "{\"OBJECT_NAME\":\"AO-7\",\"NORAD_CAT_ID\":7530," + json + "\"X\":[1,{\"a\":null}]}",
       "AO-7@1#7530;"},
      {"JSON: an element that is no object, and a value of the wrong type", ReadOmmJson,
       "[\n42,\n{\"OBJECT_NAME\":\"AO-7\",\"NORAD_CAT_ID\":{\"id\":7530}," + json + "\"X\":0}\n]",
       "!2 element 1: element 1 of the array is no object;!3 AO-7: NORAD_CAT_ID is an object, "
       "not a number;"},
      {"JSON: cut short", ReadOmmJson, "[{\"OBJECT_NAME\":\"AO-7\"",
       "broken 1: not JSON: " + std::string(kLibraryWords)},
      {"JSON: nested too deep", ReadOmmJson, std::string(20, '[') + std::string(20, ']'),
       "!1 element 1: element 1 of the array is no object;"
       "broken 1: arrays and objects nested deeper than 16"},
  };
}

TEST(OmmForms, ReadTheSameWhateverPiecesTheTextComesIn) {
  for (const FormCase& c : Cases()) {
    // 65536 bytes exceed the length of each case, so the reader gets the text in one piece.
    std::string whole = Names(Read(c.reader, c.text, 1 << 16));
    // Some expected texts contain kLibraryWords in place of a parser's own wording, hence
    // InProjectWords and not a plain comparison.
    EXPECT_TRUE(InProjectWords(whole, c.expected)) << c.what << ": " << whole;
    // Single bytes split every CRLF, doubled quote, tag and keyword. The other sizes move the cuts
    // to different places, and the result must equal that of the whole text, line numbers
    // included.
    for (std::size_t size : {1, 2, 3, 7, 64}) {
      EXPECT_EQ(Names(Read(c.reader, c.text, size)), whole) << c.what << " in " << size;
    }
  }
}

}  // namespace
}  // namespace formats
