// SPDX-License-Identifier: GPL-2.0-or-later
// One file of element sets read in the form its content shows.
#include "satdat/element_file.h"

#include <cstring>

#include "common/short_string.h"
#include "formats/element_bounds.h"
#include "formats/omm_json.h"
#include "formats/omm_lines.h"
#include "formats/omm_xml.h"
#include "platform/byte_reader.h"
#include "platform/text_reader.h"

namespace satdat {
namespace {

// Reads the first piece of a file, picks the form from it and sends the file to the matching
// reader. Keps text is opened again by path and read line by line, while the OMM forms are read as
// pieces, with the first one replayed from memory. Both ways deliver through the sink built by
// Checked, which counts into the caller's ElementFile and turns unsound sets into problems. A
// failed read gives false with a reason, but a broken OMM file gives true with broken filled in.
constexpr std::size_t kPieceSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Little = "\xFF\xFE";
constexpr std::string_view kUtf16Big = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The file's pieces, the first one (already read for the form) handed on first.
struct Pieces {
  platform::ByteReader reader;
  std::string first;
  bool firstTaken = false;
  std::string reason;  // why a read failed

  bool Next(std::string& piece) {
    if (!firstTaken) {
      firstTaken = true;
      piece = first;
      return !piece.empty();
    }
    piece.resize(kPieceSize);
    std::size_t count = 0;
    platform::PieceRead read =
        platform::ReadPiece(reader, piece.data(), piece.size(), count, reason);
    piece.resize(count);
    // The end of the file and a failed read both give false here; only reason tells them apart, so
    // ReadElementFile looks at it after the scan.
    return read == platform::PieceRead::piece;
  }
};

bool ReadKeps(const std::string& path, const formats::ElementSink& sink, ElementFile& file,
              std::string& reason) {
  platform::TextReader text;
  if (!platform::OpenTextReader(text, path)) {
    reason = "it cannot be opened";
    return false;
  }
  std::size_t number = 0;
  platform::LineRead read = platform::LineRead::line;
  formats::LineSource next = [&](std::string& line) {
    read = platform::ReadTextLine(text, line);
    if (read != platform::LineRead::line) return false;
    // The increment stands first in the condition so that it runs for every line, not only the
    // first.
    if (++number == 1 && StartsWith(line, kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    if (file.longLine == 0 && line.size() >= common::kShortStringMax) file.longLine = number;
    return true;
  };
  formats::ScanKepsLines(next, sink);
  if (read == platform::LineRead::failed) reason = std::strerror(text.error);
  platform::CloseTextReader(text);
  return read != platform::LineRead::failed;
}

formats::OmmScan ReadOmm(ElementForm form, const formats::PieceSource& next,
                         const formats::ElementSink* sink) {
  switch (form) {
    case ElementForm::csv: return formats::ReadOmmCsv(next, sink);
    case ElementForm::xml: return formats::ReadOmmXml(next, sink);
    case ElementForm::json: return formats::ReadOmmJson(next, sink);
    case ElementForm::kvn:
    // ReadElementFile sends keps text to ReadKeps, so this case is here only to complete the
    // switch.
    case ElementForm::keps: break;
  }
  return formats::ReadOmmKvn(next, sink);
}

// The caller's sink behind the bounds of a sound set, counting what goes through.
formats::ElementSink Checked(const formats::ElementSink& sink, ElementFile& file) {
  // Both functions hold references, so the caller's sink and file must outlive the returned sink.
  return {[&sink, &file](formats::KepsSet& set) {
            std::string why = formats::UnsoundElement(set.record);
            if (why.empty()) {
              ++file.sets;
              return sink.set(set);
            }
            ++file.problems;
            sink.problem({set.line, set.record.name, why});
          },
          [&sink, &file](const formats::KepsProblem& problem) {
            ++file.problems;
            sink.problem(problem);
          }};
}

}  // namespace

const char* FormName(ElementForm form) {
  switch (form) {
    case ElementForm::csv: return "OMM in CSV";
    case ElementForm::xml: return "OMM in XML";
    case ElementForm::json: return "OMM in JSON";
    case ElementForm::kvn: return "OMM in KVN";
    case ElementForm::keps: break;
  }
  return "keps text";
}

ElementForm DetectForm(std::string_view start) {
  if (start.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    start.remove_prefix(kByteOrderMark.size());
  }
  std::size_t at = 0;
  while (at < start.size() && IsSpace(start[at])) ++at;
  // An empty or all-blank start counts as keps text, and leaving here keeps start[at] within
  // bounds below.
  if (at == start.size()) return ElementForm::keps;
  if (start[at] == '<') return ElementForm::xml;
  if (start[at] == '[' || start[at] == '{') return ElementForm::json;
  // The first line that is not blank, without its line end: in "\n\nA = 1\r\n" at is 2 and the end
  // is found at 7, which gives the 5 characters "A = 1". Without a line end the length is huge and
  // substr stops at the end of start.
  std::string_view line = start.substr(at, start.find_first_of("\r\n", at) - at);
  if (formats::LooksLikeOmmCsv(line)) return ElementForm::csv;
  if (formats::LooksLikeKvnLine(line) || formats::IsKvnComment(line)) return ElementForm::kvn;
  return ElementForm::keps;
}

bool ReadElementFile(const std::string& path, const formats::ElementSink& sink, ElementFile& file,
                     std::string& reason) {
  // The reset comes before any reading because the checked sink counts straight into file.
  file = ElementFile{};
  formats::ElementSink checked = Checked(sink, file);
  Pieces pieces;
  if (!platform::OpenByteReader(pieces.reader, path, reason)) return false;
  pieces.first.resize(kPieceSize);
  std::size_t count = 0;
  // Only a failure makes this false; an empty file passes and is taken as keps text.
  bool read = platform::ReadPiece(pieces.reader, pieces.first.data(), kPieceSize, count, reason) !=
              platform::PieceRead::failed;
  pieces.first.resize(count);
  if (read && (StartsWith(pieces.first, kUtf16Little) || StartsWith(pieces.first, kUtf16Big))) {
    platform::CloseByteReader(pieces.reader);
    reason = "it is UTF-16 text (it begins with a UTF-16 byte order mark); save it as UTF-8";
    return false;
  }
  // The form is set before any set is handed on, since a sink may look at it during the read, as
  // the import command's does to check name lengths.
  file.form = DetectForm(pieces.first);
  if (!read || file.form == ElementForm::keps) {
    platform::CloseByteReader(pieces.reader);
    // After a failed first read ReadKeps is not called, and reason still holds what ReadPiece
    // gave.
    return read && ReadKeps(path, checked, file, reason);
  }
  // The mark must go before the scan starts, because Next hands out this piece first.
  if (StartsWith(pieces.first, kByteOrderMark)) pieces.first.erase(0, kByteOrderMark.size());
  formats::OmmScan scan = ReadOmm(
      file.form, [&pieces](std::string& piece) { return pieces.Next(piece); }, &checked);
  platform::CloseByteReader(pieces.reader);
  // To the OMM reader a failed read looks like the end of the file, so this test comes before its
  // verdict is taken over; otherwise a read error could pass for a file cut short.
  if (!pieces.reason.empty()) {
    reason = pieces.reason;
    return false;
  }
  file.broken = std::move(scan.broken);
  file.brokenLine = scan.brokenLine;
  return true;
}

}  // namespace satdat
