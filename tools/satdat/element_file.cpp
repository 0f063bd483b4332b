// SPDX-License-Identifier: GPL-2.0-or-later
// One file of element sets read in the form its content shows.
#include "tools/satdat/element_file.h"

#include "common/short_string.h"
#include "platform/byte_reader.h"
#include "platform/whole_file.h"
#include "tools/satdat/omm_json.h"
#include "tools/satdat/omm_lines.h"
#include "tools/satdat/omm_xml.h"

namespace satdat {
namespace {

// Reads one file of element sets, choosing the reader by the file's first 64 KiB and not by its
// name. DetectForm judges that piece; the OMM forms are then streamed through Pieces, while keps
// text is read again from the path as whole lines. ReadElementFile returns false when reading
// fails; faults in the content are left in the result for the caller.
constexpr std::size_t kPieceSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The file's pieces, the first one (already read for the form) handed on first.
struct Pieces {
  platform::ByteReader reader;
  std::string first;
  bool firstTaken = false;
  std::string reason;  // why a read failed

  // False means the end of the file or a failed read; reason tells the two apart, so it has to be
  // looked at once the scan is over.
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
    return read == platform::PieceRead::piece;
  }
};

bool ReadKeps(const std::string& path, ElementFile& file, std::string& reason) {
  std::vector<std::string> lines;
  if (!platform::ReadTextLines(path, lines, reason)) return false;
  // Stops at the first line that is too long. Lines count from 1 here, which leaves 0 to mean that
  // there is none.
  for (std::size_t k = 0; k < lines.size() && file.longLine == 0; ++k) {
    if (lines[k].size() >= common::kShortStringMax) file.longLine = k + 1;
  }
  KepsScan scan = ScanKeps(lines);
  file.sets = std::move(scan.sets);
  file.problems = std::move(scan.problems);
  return true;
}

OmmScan ReadOmm(ElementForm form, const PieceSource& next) {
  switch (form) {
    case ElementForm::csv: return ReadOmmCsv(next);
    case ElementForm::xml: return ReadOmmXml(next);
    case ElementForm::json: return ReadOmmJson(next);
    case ElementForm::kvn:
    case ElementForm::keps: break;
  }
  return ReadOmmKvn(next);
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
  if (at == start.size()) return ElementForm::keps;
  if (start[at] == '<') return ElementForm::xml;
  if (start[at] == '[' || start[at] == '{') return ElementForm::json;
  // Without a line end in the piece the count becomes huge, and substr cuts it to what is left.
  std::string_view line = start.substr(at, start.find_first_of("\r\n", at) - at);
  if (LooksLikeOmmCsv(line)) return ElementForm::csv;
  if (LooksLikeKvnLine(line) || IsKvnComment(line)) return ElementForm::kvn;
  return ElementForm::keps;
}

bool ReadElementFile(const std::string& path, ElementFile& file, std::string& reason) {
  // Clears what an earlier call left; ReadKeps relies on longLine starting at 0.
  file = ElementFile{};
  Pieces pieces;
  if (!platform::OpenByteReader(pieces.reader, path, reason)) return false;
  pieces.first.resize(kPieceSize);
  std::size_t count = 0;
  bool read = platform::ReadPiece(pieces.reader, pieces.first.data(), kPieceSize, count, reason) !=
              platform::PieceRead::failed;
  pieces.first.resize(count);
  file.form = DetectForm(pieces.first);
  // After a failed read the form detected from the partial piece is not acted on.
  if (!read || file.form == ElementForm::keps) {
    platform::CloseByteReader(pieces.reader);
    return read && ReadKeps(path, file, reason);
  }
  OmmScan scan = ReadOmm(file.form, [&pieces](std::string& piece) { return pieces.Next(piece); });
  platform::CloseByteReader(pieces.reader);
  // Checked before the scan's results are used, because to the scanner a failed read looks like an
  // early end of the text.
  if (!pieces.reason.empty()) {
    reason = pieces.reason;
    return false;
  }
  // A broken document gives no sets, yet the call still returns true, so the caller must look at
  // broken too.
  if (scan.broken.empty()) file.sets = std::move(scan.sets);
  file.problems = std::move(scan.problems);
  file.broken = std::move(scan.broken);
  file.brokenLine = scan.brokenLine;
  return true;
}

}  // namespace satdat
