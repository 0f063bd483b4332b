// SPDX-License-Identifier: GPL-2.0-or-later
// OMM in JSON, read with nlohmann's JSON library event by event.
#include "formats/omm_json.h"

#include <iterator>
#include <nlohmann/json.hpp>

namespace formats {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kDeepest = 16;  // arrays and objects within each other; OMM needs two

// The text as the parser pulls it, piece by piece: counts lines, and ends the text early when
// the parser reads more than kLongestToken characters between two of its events.
struct JsonText {
  const PieceSource* next = nullptr;
  std::string piece;
  std::size_t at = 0;
  std::size_t line = 1;
  std::size_t sinceEvent = 0;
  bool ended = false;
  bool overlong = false;

  // Pulls the next piece once every character of this one is read; an empty piece or none
  // ends the text. Called before the first character and after each one, so that comparing
  // iterators only looks.
  void TakeNextPieceWhenRead() {
    if (ended || at < piece.size()) return;
    at = 0;
    if (!(*next)(piece) || piece.empty()) ended = true;
  }
  void Advance() {
    if (piece[at] == '\n') ++line;
    ++at;
    if (++sinceEvent > kLongestToken) ended = overlong = true;
    TakeNextPieceWhenRead();
  }
};

struct JsonIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  JsonText* text = nullptr;  // nullptr for the end

  const char& operator*() const { return text->piece[text->at]; }
  JsonIterator& operator++() {
    text->Advance();
    return *this;
  }
  JsonIterator operator++(int) {
    JsonIterator before = *this;
    ++*this;
    return before;
  }
  bool Done() const { return text == nullptr || text->ended; }
  friend bool operator==(const JsonIterator& a, const JsonIterator& b) {
    return a.Done() == b.Done();
  }
  friend bool operator!=(const JsonIterator& a, const JsonIterator& b) { return !(a == b); }
};

// The parser's events. A message is an object at messageDepth: 1 when the text is one object,
// 2 inside the array.
struct JsonReader {
  JsonText text;
  OmmScan scan;
  OmmMessage message;
  std::size_t depth = 0;
  std::size_t messageDepth = 0;
  std::size_t elements = 0;  // of the top array
  std::string keyword;       // the keyword whose value comes next
  std::size_t skipFrom = 0;  // the depth of a value of the wrong type being passed over

  bool Event() {
    text.sinceEvent = 0;
    return true;
  }
  bool InMessage() const { return messageDepth != 0 && depth == messageDepth && skipFrom == 0; }

  void Field(std::string value, OmmValueKind kind) {
    if (InMessage()) message.fields.push_back({keyword, std::move(value), kind, text.line});
  }
  void NotAnObject() {
    std::string number = std::to_string(elements);
    AddScanProblem(
        scan, {text.line, "element " + number, "element " + number + " of the array is no object"});
  }
  // A value outside any object: the top array's element, or the whole text.
  bool Scalar() {
    if (depth <= 1) {
      ++elements;
      NotAnObject();
    }
    return Event();
  }
  bool Value(std::string value, OmmValueKind kind) {
    if (!InMessage()) return Scalar();
    Field(std::move(value), kind);
    return Event();
  }

  bool null() { return Value("null", OmmValueKind::other); }
  bool boolean(bool value) { return Value(value ? "true" : "false", OmmValueKind::other); }
  bool number_integer(std::int64_t value) { return Number(std::to_string(value)); }
  bool number_unsigned(std::uint64_t value) { return Number(std::to_string(value)); }
  bool number_float(double, const std::string& written) { return Number(written); }
  bool Number(std::string written) { return Value(std::move(written), OmmValueKind::number); }
  bool string(std::string& value) { return Value(std::move(value), OmmValueKind::text); }
  bool binary(std::vector<std::uint8_t>&) { return Event(); }
  bool key(std::string& name) {
    keyword = std::move(name);
    return Event();
  }

  bool Open() {
    if (++depth > kDeepest) {
      BreakOmmScan(scan, text.line, "arrays and objects nested deeper than 16");
      return false;
    }
    return Event();
  }
  bool start_object(std::size_t) {
    if (InMessage()) {
      Field("an object", OmmValueKind::other);
      skipFrom = depth + 1;
    }
    if (!Open()) return false;
    if (depth == 1 || (depth == 2 && messageDepth == 2)) {
      if (depth == 1) messageDepth = 1;
      message = OmmMessage{{}, text.line, ++elements};
    }
    return true;
  }
  bool start_array(std::size_t) {
    if (InMessage()) {
      Field("an array", OmmValueKind::other);
      skipFrom = depth + 1;
    } else if (depth == 1 && messageDepth == 2) {
      ++elements;
      NotAnObject();
      skipFrom = depth + 1;
    }
    if (!Open()) return false;
    if (depth == 1) messageDepth = 2;
    return true;
  }
  bool Close() {
    if (skipFrom == depth) skipFrom = 0;
    --depth;
    return Event();
  }
  bool end_object() {
    if (skipFrom == 0 && depth == messageDepth) TakeOmmMessage(scan, message);
    return Close();
  }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& fault) {
    if (text.overlong) {
      BreakOmmScan(scan, text.line,
                   "more than " + std::to_string(kLongestToken) + " characters in one value");
      return false;
    }
    std::string why = fault.what();
    std::size_t close = why.find("] ");
    if (close != std::string::npos) why.erase(0, close + 2);
    BreakOmmScan(scan, text.line, "not JSON: " + why);
    return false;
  }
};

}  // namespace

OmmScan ReadOmmJson(const PieceSource& next) { return ReadOmmJson(next, nullptr); }

OmmScan ReadOmmJson(const PieceSource& next, const ElementSink* sink) {
  JsonReader reader;
  reader.scan.sink = sink;
  reader.text.next = &next;
  reader.text.TakeNextPieceWhenRead();
  JsonIterator first{&reader.text}, last{nullptr};
  (void)Json::sax_parse(first, last, &reader);
  if (reader.scan.broken.empty() && reader.messageDepth == 0 && reader.elements == 0) {
    BreakOmmScan(reader.scan, reader.text.line, "no object in it");
  }
  return std::move(reader.scan);
}

}  // namespace formats
