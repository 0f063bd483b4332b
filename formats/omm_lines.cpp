// SPDX-License-Identifier: GPL-2.0-or-later
// The two line forms of OMM: CSV with its header row, and KVN's "KEYWORD = value" lines.
#include "formats/omm_lines.h"

#include "common/text_rules.h"

namespace formats {
namespace {

// A line as it is handed on: at most kLongestOmmLine characters, overlong when it had more.
struct TextLine {
  std::string_view text;
  std::size_t number = 0;
  bool overlong = false;
};

// Splits the pieces into lines, each cut at kLongestOmmLine so that memory stays bounded.
template <typename Take>
void ForEachLine(const PieceSource& next, Take take) {
  std::string piece, line;
  std::size_t number = 1;
  bool overlong = false, afterCr = false;
  auto end = [&] {
    take(TextLine{line, number++, overlong});
    line.clear();
    overlong = false;
  };
  bool any = false;
  while (next(piece)) {
    for (char c : piece) {
      any = true;
      if (afterCr && c == '\n') {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      if (c == '\r' || c == '\n') {
        end();
      } else if (line.size() < kLongestOmmLine) {
        line += c;
      } else {
        overlong = true;
      }
    }
  }
  if (any && (!line.empty() || overlong)) end();
}

std::string LongLine(const TextLine& line) {
  return "line " + std::to_string(line.number) + " is longer than " +
         std::to_string(kLongestOmmLine) + " characters";
}

// The fields of a CSV row, trimmed; false for a quote that is never closed.
bool SplitCsv(std::string_view row, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t k = 0; k < row.size(); ++k) {
    char c = row[k];
    if (quoted && c == '"' && k + 1 < row.size() && row[k + 1] == '"') {
      field += '"';
      ++k;
    } else if (c == '"' && (quoted || common::Trim(field, common::kBlankOrTab).empty())) {
      if (!quoted) field.clear();
      quoted = !quoted;
      wasQuoted = true;
    } else if (c == ',' && !quoted) {
      fields.push_back(wasQuoted ? field : std::string(common::Trim(field, common::kBlankOrTab)));
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  fields.push_back(wasQuoted ? field : std::string(common::Trim(field, common::kBlankOrTab)));
  return !quoted;
}

// A CSV row as read: its fields, the line it begins on, and whether it was too long to keep.
struct CsvRowText {
  std::vector<std::string> fields;
  std::size_t number = 0;
  bool overlong = false;
  bool unclosed = false;  // a quote still open at the end of the text
};

struct CsvReader {
  OmmScan scan;
  std::vector<std::string> header;
  std::size_t headerLine = 0;
  std::size_t rows = 0;
};

// Why a row cannot be read; empty when it can.
std::string RowFault(const CsvReader& csv, const CsvRowText& row) {
  if (row.overlong) {
    return "line " + std::to_string(row.number) + " is longer than " +
           std::to_string(kLongestOmmLine) + " characters";
  }
  if (row.unclosed) return "the row has an unclosed quote";
  if (row.fields.size() == csv.header.size()) return {};
  return "the row has " + std::to_string(row.fields.size()) + " fields, the header (line " +
         std::to_string(csv.headerLine) + ") " + std::to_string(csv.header.size());
}

// The row's OBJECT_NAME where it can be told, else "row N".
std::string RowSatellite(const CsvReader& csv, const std::vector<std::string>& fields) {
  for (std::size_t k = 0; k < fields.size() && k < csv.header.size(); ++k) {
    if (csv.header[k] == "OBJECT_NAME" && !fields[k].empty()) return fields[k];
  }
  return "row " + std::to_string(csv.rows);
}

void CsvHeader(CsvReader& csv, CsvRowText& row) {
  if (!row.overlong && !row.unclosed) {
    csv.header = std::move(row.fields);
    csv.headerLine = row.number;
    return;
  }
  BreakOmmScan(csv.scan, row.number,
               row.overlong ? RowFault(csv, row) : "the header row has an unclosed quote");
}

bool BlankRow(const CsvRowText& row) {
  return !row.overlong && !row.unclosed && row.fields.size() == 1 && row.fields[0].empty();
}

void CsvRow(CsvReader& csv, CsvRowText& row) {
  if (!csv.scan.broken.empty() || BlankRow(row)) return;
  // The name of a row too long, or cut short inside a quote, may be what is wrong with it.
  if (row.overlong || row.unclosed) row.fields.clear();
  if (csv.header.empty()) return CsvHeader(csv, row);
  OmmMessage message{{}, row.number, ++csv.rows};
  std::string fault = RowFault(csv, row);
  if (!fault.empty()) {
    AddScanProblem(csv.scan, {row.number, RowSatellite(csv, row.fields), fault});
    return;
  }
  for (std::size_t k = 0; k < row.fields.size(); ++k) {
    message.fields.push_back({csv.header[k], row.fields[k], OmmValueKind::text, row.number});
  }
  TakeOmmMessage(csv.scan, message);
}

// The rows of a CSV text by RFC 4180: a field that begins with a quote (after blanks) runs to
// the quote that closes it, over commas and line ends; "" within it is one quote. A row keeps
// at most kLongestOmmLine characters and is overlong when it had more.
struct CsvSplitter {
  CsvRowText row;
  std::string field;
  std::size_t length = 0;  // the characters of the row so far
  std::size_t line = 1;    // the line of the next character
  bool quoted = false, wasQuoted = false, quoteSeen = false, afterCr = false, any = false;

  void EndField() {
    row.fields.push_back(wasQuoted ? field : std::string(common::Trim(field, common::kBlankOrTab)));
    field.clear();
    wasQuoted = false;
  }
  void EndRow(CsvReader& csv) {
    EndField();
    CsvRow(csv, row);
    row = CsvRowText{};
    row.number = line;
    length = 0;
  }
  void Keep(char c) {
    if (++length > kLongestOmmLine) {
      row.overlong = true;
    } else {
      field += c;
    }
  }
  // A line end counts a line: CR, LF, or the LF of a CR LF, which is not counted again.
  bool LineEnd(char c) {
    bool lfOfCrLf = afterCr && c == '\n';
    afterCr = c == '\r';
    if ((c == '\r' || c == '\n') && !lfOfCrLf) ++line;
    return (c == '\r' || c == '\n') && !lfOfCrLf;
  }
  void Take(CsvReader& csv, char c) {
    any = true;
    if (quoteSeen) {
      quoteSeen = false;
      if (c == '"') {
        LineEnd(c);
        return Keep('"');
      }
      quoted = false;
    }
    bool lfOfCrLf = afterCr && c == '\n';
    bool ended = LineEnd(c);
    if (quoted) {
      if (c == '"') {
        quoteSeen = true;
      } else {
        Keep(c);
      }
      return;
    }
    if (lfOfCrLf) return;
    if (ended) return EndRow(csv);
    if (c == '"' && common::Trim(field, common::kBlankOrTab).empty()) {
      field.clear();
      quoted = wasQuoted = true;
    } else if (c == ',') {
      ++length;
      EndField();
    } else {
      Keep(c);
    }
  }
  void Finish(CsvReader& csv) {
    if (!any) return;
    if (quoteSeen) quoted = false;
    row.unclosed = quoted;
    if (row.fields.empty() && field.empty() && !wasQuoted && !row.unclosed && length == 0) return;
    EndRow(csv);
  }
};

struct KvnReader {
  OmmScan scan;
  OmmMessage message;
  bool open = false;
  std::string spoiled;  // why the open message cannot be read
  std::size_t spoiledLine = 0;
};

void EndKvnMessage(KvnReader& kvn) {
  if (!kvn.open) return;
  if (kvn.spoiled.empty()) {
    TakeOmmMessage(kvn.scan, kvn.message);
  } else {
    AddOmmProblem(kvn.scan, kvn.message, kvn.spoiledLine, kvn.spoiled);
  }
  std::size_t index = kvn.message.index;
  kvn.message = OmmMessage{};
  kvn.message.index = index;
  kvn.open = false;
  kvn.spoiled.clear();
}

// "MEAN_MOTION = 15.5 [rev/day]" as keyword and value; false when the line is not so.
bool SplitKvn(std::string_view line, std::string& keyword, std::string& value) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view key = common::Trim(line.substr(0, equals), common::kBlankOrTab);
  std::string_view text = common::Trim(line.substr(equals + 1), common::kBlankOrTab);
  // Units follow numbers; a name may end in brackets of its own ("NOAA 16 [-]").
  if (key != "OBJECT_NAME" && !text.empty() && text.back() == ']') {
    std::size_t bracket = text.rfind('[');
    if (bracket != std::string_view::npos) {
      text = common::Trim(text.substr(0, bracket), common::kBlankOrTab);
    }
  }
  keyword = std::string(key);
  value = std::string(text);
  return LooksLikeKvnLine(line);
}

void KvnLine(KvnReader& kvn, const TextLine& line) {
  std::string_view text = common::Trim(line.text, common::kBlankOrTab);
  if (text.empty() || IsKvnComment(text)) return;
  std::string keyword, value;
  bool sound = !line.overlong && SplitKvn(text, keyword, value);
  if (sound && keyword == "CCSDS_OMM_VERS") EndKvnMessage(kvn);
  if (!kvn.open) {
    kvn.open = true;
    kvn.message.line = line.number;
    ++kvn.message.index;
  }
  if (sound) {
    kvn.message.fields.push_back({keyword, value, OmmValueKind::text, line.number});
  } else if (kvn.spoiled.empty()) {
    kvn.spoiled = line.overlong ? LongLine(line)
                                : "line " + std::to_string(line.number) + " is not KEYWORD = value";
    kvn.spoiledLine = line.number;
  }
}

bool KeywordChar(char c) { return (c >= 'A' && c <= 'Z') || common::IsDigit(c) || c == '_'; }

// A keyword: capitals, digits and "_", at least one of them.
bool IsKeyword(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!KeywordChar(c)) return false;
  }
  return true;
}

}  // namespace

OmmScan ReadOmmCsv(const PieceSource& next) { return ReadOmmCsv(next, nullptr); }

OmmScan ReadOmmCsv(const PieceSource& next, const ElementSink* sink) {
  CsvReader csv;
  csv.scan.sink = sink;
  CsvSplitter splitter;
  splitter.row.number = 1;
  std::string piece;
  while (next(piece)) {
    for (char c : piece) splitter.Take(csv, c);
  }
  splitter.Finish(csv);
  if (csv.header.empty() && csv.scan.broken.empty()) BreakOmmScan(csv.scan, 1, "no header row");
  return std::move(csv.scan);
}

OmmScan ReadOmmKvn(const PieceSource& next) { return ReadOmmKvn(next, nullptr); }

OmmScan ReadOmmKvn(const PieceSource& next, const ElementSink* sink) {
  KvnReader kvn;
  kvn.scan.sink = sink;
  ForEachLine(next, [&kvn](const TextLine& line) { KvnLine(kvn, line); });
  EndKvnMessage(kvn);
  return std::move(kvn.scan);
}

bool LooksLikeOmmCsv(std::string_view firstLine) {
  std::vector<std::string> fields;
  if (firstLine.find(',') == std::string_view::npos || !SplitCsv(firstLine, fields)) return false;
  bool named = false;
  for (const std::string& field : fields) {
    if (!IsKeyword(field)) return false;
    named = named || field == "NORAD_CAT_ID" || field == "OBJECT_NAME";
  }
  return named;
}

bool LooksLikeKvnLine(std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  return IsKeyword(common::Trim(line.substr(0, equals), common::kBlankOrTab));
}

bool IsKvnComment(std::string_view line) { return line.substr(0, 7) == "COMMENT"; }

}  // namespace formats
