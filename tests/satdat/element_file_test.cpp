// SPDX-License-Identifier: GPL-2.0-or-later
// The form of a file of element sets, told from its first bytes.
#include "satdat/element_file.h"

#include <gtest/gtest.h>

namespace satdat {
namespace {

// A byte order mark and leading white space do not hide the form. A field name alone does not make
// a file CSV: the mail subject with commas and NORAD_CAT_ID is still keps. Keps is also the answer
// when nothing else fits, even for an empty start, so its reader has to cope with arbitrary text.
TEST(ElementFile, TellsTheFormFromTheContentNotTheName) {
  struct Case {
    const char* start;
    ElementForm form;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<ndm>", ElementForm::xml},
      {"\xEF\xBB\xBF  \r\n<omm>", ElementForm::xml},
      {"[{\"OBJECT_NAME\":", ElementForm::json},
      {"\n {\"OBJECT_NAME\":", ElementForm::json},
      {"OBJECT_NAME,OBJECT_ID,EPOCH\r\n", ElementForm::csv},
      {"\"NORAD_CAT_ID\",\"EPOCH\"\n", ElementForm::csv},
      {"CCSDS_OMM_VERS = 2.0\n", ElementForm::kvn},
      {"COMMENT from a file\nOBJECT_NAME = AO-7\n", ElementForm::kvn},
      {"ISS (ZARYA)\r\n1 25544U 98067A   18020.5", ElementForm::keps},
      {"1 25544U 98067A   18020.5", ElementForm::keps},
      {"Subject: keps, AMSAT, NORAD_CAT_ID\r\n", ElementForm::keps},
      {"Satellite: AO-10\r\n", ElementForm::keps},
      {"SB KEPS @ AMSAT < W1AW $ORBS.021.D\r\n", ElementForm::keps},
      {"", ElementForm::keps},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectForm(c.start), c.form) << c.start;
}

}  // namespace
}  // namespace satdat
