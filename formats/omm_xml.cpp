// SPDX-License-Identifier: GPL-2.0-or-later
// OMM in XML, read with expat a piece at a time.
#include "formats/omm_xml.h"

#include <expat.h>

#include <cstring>

#include "common/text_rules.h"

namespace formats {
namespace {

constexpr int kDeepest = 32;  // elements within elements; an OMM needs six

struct XmlReader {
  XML_Parser parser = nullptr;
  OmmScan scan;
  OmmMessage message;
  int depth = 0;
  int ommDepth = 0;       // the depth of the open omm element, 0 outside one
  bool leafOpen = false;  // the last element begun holds no element so far
  OmmField leaf;
  std::size_t messages = 0;
};

std::size_t Line(const XmlReader& xml) {
  return static_cast<std::size_t>(XML_GetCurrentLineNumber(xml.parser));
}

// "omm" for "omm" and for "ccsds:omm".
std::string_view LocalName(const XML_Char* name) {
  std::string_view text = name;
  std::size_t colon = text.rfind(':');
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

void Stop(XmlReader& xml, std::string why) {
  BreakOmmScan(xml.scan, Line(xml), std::move(why));
  XML_StopParser(xml.parser, XML_FALSE);
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char**) {
  auto& xml = *static_cast<XmlReader*>(data);
  if (++xml.depth > kDeepest) return Stop(xml, "elements nested deeper than 32");
  std::string_view local = LocalName(name);
  if (xml.ommDepth == 0) {
    if (local != "omm") return;
    xml.ommDepth = xml.depth;
    xml.message = OmmMessage{{}, Line(xml), ++xml.messages};
    return;
  }
  xml.leafOpen = true;
  xml.leaf = OmmField{std::string(local), "", OmmValueKind::text, Line(xml)};
}

void XMLCALL EndElement(void* data, const XML_Char*) {
  auto& xml = *static_cast<XmlReader*>(data);
  if (xml.leafOpen) {
    xml.leaf.value = std::string(common::Trim(xml.leaf.value, " \t\r\n"));
    xml.message.fields.push_back(std::move(xml.leaf));
    xml.leafOpen = false;
  } else if (xml.depth == xml.ommDepth) {
    TakeOmmMessage(xml.scan, xml.message);
    xml.ommDepth = 0;
  }
  --xml.depth;
}

void XMLCALL Text(void* data, const XML_Char* text, int length) {
  auto& xml = *static_cast<XmlReader*>(data);
  if (!xml.leafOpen) return;
  if (xml.leaf.value.size() + static_cast<std::size_t>(length) > kLongestToken) {
    return Stop(xml, "the value of " + xml.leaf.keyword + " is longer than " +
                         std::to_string(kLongestToken) + " characters");
  }
  xml.leaf.value.append(text, static_cast<std::size_t>(length));
}

// Feeds one piece (final at the end); false once the text is broken.
bool Feed(XmlReader& xml, const std::string& piece, bool final) {
  if (XML_Parse(xml.parser, piece.data(), static_cast<int>(piece.size()), final) ==
      XML_STATUS_ERROR) {
    // The line only: expat's column of a fault in a character cut between two pieces
    // depends on where the cut falls.
    if (xml.scan.broken.empty()) {
      BreakOmmScan(
          xml.scan, Line(xml),
          std::string("not well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(xml.parser)));
    }
    return false;
  }
  // What expat holds back is the token it has not seen the end of.
  int offset = 0, held = 0;
  if (XML_GetInputContext(xml.parser, &offset, &held) != nullptr &&
      static_cast<std::size_t>(held - offset) > kLongestToken) {
    Stop(xml, "a tag or name longer than " + std::to_string(kLongestToken) + " characters");
    return false;
  }
  return true;
}

}  // namespace

OmmScan ReadOmmXml(const PieceSource& next) { return ReadOmmXml(next, nullptr); }

OmmScan ReadOmmXml(const PieceSource& next, const ElementSink* sink) {
  XmlReader xml;
  xml.scan.sink = sink;
  xml.parser = XML_ParserCreate(nullptr);
  if (xml.parser == nullptr) {
    BreakOmmScan(xml.scan, 1, "no memory for the XML parser");
    return std::move(xml.scan);
  }
  XML_SetUserData(xml.parser, &xml);
  XML_SetElementHandler(xml.parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(xml.parser, Text);
  std::string piece;
  bool going = true;
  while (going && next(piece)) going = Feed(xml, piece, false);
  if (going) (void)Feed(xml, "", true);
  XML_ParserFree(xml.parser);
  return std::move(xml.scan);
}

}  // namespace formats
