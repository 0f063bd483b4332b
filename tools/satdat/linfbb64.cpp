// The 150-byte records of the BBS's 64-bit Linux updater, converted to the 138-byte layout.
#include "tools/satdat/linfbb64.h"

#include <array>
#include <climits>

#include "satdb/sat_record.h"

namespace satdat {
namespace {

struct Move {
  const char* field;  // named when its value does not fit
  std::size_t from;   // offset in the 150-byte record
  std::size_t to;     // offset in the 138-byte record
  std::size_t size;   // bytes copied; 0 for a 64-bit integer narrowed to 32 bits
};

constexpr std::size_t kNarrowed = 0;

constexpr std::array<Move, 8> kMoves = {{
    {"name to second", 0, 0, 36},
    {"reals", 36, 36, 64},
    {"revolution", 100, 100, kNarrowed},
    {"frequency and v", 108, 104, 16},
    {"step", 124, 120, 2},
    {"last update", 126, 122, kNarrowed},
    {"catalog number", 134, 126, kNarrowed},
    {"element set words", 142, 130, 8},
}};

bool Narrow(const std::uint8_t* from, std::uint8_t* to) {
  auto value = static_cast<std::int64_t>(satdb::LoadU64(from));
  if (value < INT32_MIN || value > INT32_MAX) return false;
  satdb::StoreU32(to, static_cast<std::uint32_t>(value));
  return true;
}

bool ConvertRecord(const std::uint8_t* from, satdb::StoredRecord& to, std::string& field) {
  to.fill(0);
  for (const Move& move : kMoves) {
    if (move.size != kNarrowed) {
      for (std::size_t i = 0; i < move.size; ++i) to[move.to + i] = from[move.from + i];
    } else if (!Narrow(from + move.from, to.data() + move.to)) {
      field = move.field;
      return false;
    }
  }
  return true;
}

}  // namespace

bool ConvertLinFbb64(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                     std::string& problem) {
  out.clear();
  if (in.empty()) {
    problem = "the file is empty";
    return false;
  }
  if (in.size() % kLinFbb64RecordSize != 0) {
    problem = std::to_string(in.size()) + " bytes are no whole number of 150-byte records" +
              " (record " + std::to_string(in.size() / kLinFbb64RecordSize + 1) + " is cut short)";
    return false;
  }
  satdb::StoredRecord record;
  for (std::size_t k = 0; k * kLinFbb64RecordSize < in.size(); ++k) {
    std::string field;
    if (!ConvertRecord(in.data() + k * kLinFbb64RecordSize, record, field)) {
      problem = "record " + std::to_string(k + 1) + ": its " + field +
                " does not fit 32 bits (is this a 150-byte file?)";
      out.clear();
      return false;
    }
    out.insert(out.end(), record.begin(), record.end());
  }
  return true;
}

}  // namespace satdat
