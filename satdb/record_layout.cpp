// SPDX-License-Identifier: GPL-2.0-or-later
// The two record layouts of FBB's satellite database and the decoder that reads through them.
#include "satdb/record_layout.h"

#include <cstdint>
#include <cstring>

#include "common/case_folding.h"

namespace satdb {
namespace {

using K = FieldKind;
using F = Field;

constexpr std::uint16_t kCenturyBase = 1900;
// Detection looks at no more than this many records, however large the file.
constexpr std::size_t kMaxProbed = 8;

// A stored 94 reads as 1994 and a stored 18 as 1918, while 2018 stays as it is. RealEpochYear
// later moves years such as 1918 on by a century.
std::uint16_t YearAsRead(std::uint16_t stored) {
  return stored < kCenturyBase ? static_cast<std::uint16_t>(stored + kCenturyBase) : stored;
}

struct Integer {
  std::int64_t value = 0;
  bool fits = true;  // within the signed 32-bit range
};

// Any width but 8 is read as four bytes, so integer fields must be 4 or 8 wide. Both are signed:
// four bytes of 0xFF give -1, not 4294967295.
Integer LoadInteger(const std::uint8_t* at, std::size_t width) {
  if (width == 8) {
    auto value = static_cast<std::int64_t>(LoadU64(at));
    return {value, value >= INT32_MIN && value <= INT32_MAX};
  }
  return {static_cast<std::int32_t>(LoadU32(at)), true};
}

void StoreInteger(std::uint8_t* at, std::size_t width, std::int64_t value) {
  if (width == 8) {
    StoreU64(at, static_cast<std::uint64_t>(value));
  } else {
    StoreU32(at, static_cast<std::uint32_t>(value));
  }
}

// The record's member for a field, const or not as the record is; nullptr for a field that
// the record does not keep.
template <typename Record>
auto RealOf(Record& r, Field field) -> decltype(&r.epochDay) {
  // Each field kept as a real needs a case that returns its member, since DecodeField and
  // EncodeField use the pointer without a null test. With no default, a compiler that checks
  // switches can point out a new Field.
  switch (field) {
    case F::epochDay: return &r.epochDay;
    case F::inclination: return &r.inclination;
    case F::raan: return &r.raan;
    case F::eccentricity: return &r.eccentricity;
    case F::argPerigee: return &r.argPerigee;
    case F::meanAnomaly: return &r.meanAnomaly;
    case F::meanMotion: return &r.meanMotion;
    case F::decayRate: return &r.decayRate;
    case F::name:
    case F::reserved17:
    case F::epochYear:
    case F::epochTime:
    case F::reserved76:
    case F::epochRev:
    case F::radio:
    case F::step:
    case F::lastUpdate:
    case F::catalogNumber:
    case F::elementSet:
    case F::tail: break;
  }
  return nullptr;
}

// Unlike RealOf, this may give nullptr for a field of its own kind (lastUpdate), so callers must
// test the result.
template <typename Record>
auto IntegerOf(Record& r, Field field) -> decltype(&r.epochRev) {
  switch (field) {
    case F::epochRev: return &r.epochRev;
    case F::catalogNumber: return &r.catalogNumber;
    case F::elementSet: return &r.elementSet;
    case F::lastUpdate: break;  // the last update is the BBS's own
    case F::name:
    case F::reserved17:
    case F::epochYear:
    case F::epochDay:
    case F::epochTime:
    case F::inclination:
    case F::raan:
    case F::eccentricity:
    case F::argPerigee:
    case F::meanAnomaly:
    case F::reserved76:
    case F::meanMotion:
    case F::decayRate:
    case F::radio:
    case F::step:
    case F::tail: break;
  }
  return nullptr;
}

// Reads one field into the record; false when an integer does not fit 32 bits.
bool DecodeField(const FieldSpec& entry, const std::uint8_t* stored, SatRecord& r) {
  const std::uint8_t* at = stored + entry.offset;
  switch (entry.kind) {
    case K::text:
      // The length is sought from the record's start, which is also the name's start, as name lies
      // at offset 0 in both layouts. Upper case is applied here, so a decoded name can differ from
      // the stored bytes.
      r.name = common::UpCaseStr(
          std::string(reinterpret_cast<const char*>(at), StoredNameLength(stored)));
      return true;
    case K::u16: r.epochYear = YearAsRead(LoadU16(at)); return true;
    case K::real: *RealOf(r, entry.field) = LoadReal(at); return true;
    case K::integer: {
      Integer value = LoadInteger(at, entry.width);
      std::int32_t* into = IntegerOf(r, entry.field);
      // The low 32 bits are kept even when the value does not fit: a stored 4294967301 leaves 5 in
      // the record and returns false. A lastUpdate that is too large also returns false, though it
      // is not kept.
      if (into != nullptr) *into = static_cast<std::int32_t>(value.value);
      return value.fits;
    }
    case K::bytes: return true;
  }
  return true;
}

// Counts on stored being zeroed beforehand: fields of kind bytes, lastUpdate and the rest of a
// short name are not written. The year goes out as decoded, so a record read with 94 is written
// with 1994, which reads back the same.
void EncodeField(const FieldSpec& entry, const SatRecord& record, std::uint8_t* stored) {
  const SatRecord& r = record;
  std::uint8_t* at = stored + entry.offset;
  switch (entry.kind) {
    case K::text:
      // A name longer than the field is cut to its width.
      std::memcpy(at, r.name.data(), r.name.size() < entry.width ? r.name.size() : entry.width);
      return;
    case K::u16: StoreU16(at, r.epochYear); return;
    case K::real: StoreReal(at, *RealOf(r, entry.field)); return;
    case K::integer:
      if (const std::int32_t* from = IntegerOf(r, entry.field))
        StoreInteger(at, entry.width, *from);
      return;
    case K::bytes: return;
  }
}

// Both ends are included; a NaN fails both comparisons and so is never within.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

// Takes the year as stored, before YearAsRead: a stored 150 is refused here, but would pass as
// 2050 once 1900 was added.
bool PlausibleYear(std::uint16_t year) { return year <= 99 || (year >= 1957 && year <= 2056); }

// The fields in the order that records hold them, each right after the one before; a layout
// is this list with a width for each field.
constexpr std::array<FieldKind, kFieldCount> kKinds = {
    K::text,  K::bytes,   K::u16,     K::real,    K::bytes,  // name to epochTime
    K::real,  K::real,    K::real,    K::real,    K::real,   // inclination to meanAnomaly
    K::bytes, K::real,    K::real,    K::integer, K::bytes,  // reserved76 to radio
    K::bytes, K::integer, K::integer, K::integer, K::bytes,  // step to tail
};

// Each field's offset is the sum of the widths before it, so changing one width moves all later
// fields. Entry k is given Field k, which ties the order of the enum, of kKinds and of the widths
// together.
constexpr RecordLayout MakeLayout(const char* name,
                                  const std::array<std::size_t, kFieldCount>& widths) {
  RecordLayout layout{name, 0, {}};
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    layout.fields[k] = {static_cast<Field>(k), layout.recordSize, widths[k], kKinds[k]};
    layout.recordSize += widths[k];
  }
  return layout;
}

}  // namespace

// name, reserved17, epochYear, epochDay, epochTime, the five reals inclination to
// meanAnomaly, reserved76, meanMotion, decayRate, epochRev, radio, step, lastUpdate,
// catalogNumber, elementSet, tail.
constinit const RecordLayout kDosLayout =
    MakeLayout("138-byte", {17, 1, 2, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 16, 2, 4, 4, 4, 4});
// Only epochRev, lastUpdate and catalogNumber are wider here, 8 bytes instead of 4, which makes
// the 12 extra bytes and puts catalogNumber at offset 134.
constinit const RecordLayout kLinux64Layout =
    MakeLayout("150-byte", {17, 1, 2, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 16, 2, 8, 8, 4, 4});

namespace {

// Indexing by the enum's value works because MakeLayout puts each field at its own number.
const FieldSpec& FieldOf(const RecordLayout& layout, Field field) {
  return layout.fields[static_cast<std::size_t>(field)];
}

}  // namespace

bool DecodeRecord(const RecordLayout& layout, const std::uint8_t* stored, SatRecord& record) {
  bool fits = true;
  // DecodeField stands before "&& fits" so that it runs for every field; the other way round, the
  // first integer that does not fit would leave the later fields unread.
  for (const FieldSpec& entry : layout.fields) fits = DecodeField(entry, stored, record) && fits;
  return fits;
}

// Reads this one field without decoding the record. A value beyond 32 bits is cut to its low half
// with no sign to the caller, unlike DecodeRecord, which returns false.
std::int32_t StoredCatalogNumber(const RecordLayout& layout, const std::uint8_t* stored) {
  const FieldSpec& entry = FieldOf(layout, Field::catalogNumber);
  return static_cast<std::int32_t>(LoadInteger(stored + entry.offset, entry.width).value);
}

std::uint16_t StoredEpochYear(const RecordLayout& layout, const std::uint8_t* stored) {
  return YearAsRead(LoadU16(stored + FieldOf(layout, Field::epochYear).offset));
}

double StoredEpochDay(const RecordLayout& layout, const std::uint8_t* stored) {
  return LoadReal(stored + FieldOf(layout, Field::epochDay).offset);
}

void EncodeRecord(const RecordLayout& layout, const SatRecord& record, std::uint8_t* stored) {
  // Clears what EncodeField leaves alone, so no earlier bytes of the buffer end up in the record.
  std::memset(stored, 0, layout.recordSize);
  for (const FieldSpec& entry : layout.fields) EncodeField(entry, record, stored);
}

// Works on the stored bytes, not through a SatRecord, so that the name's case, the radio bytes and
// lastUpdate survive, which decoding and encoding would change or lose. The buffers must hold a
// whole record of their layout. On false, misfit names the field and out is only partly filled.
bool ConvertRecord(const RecordLayout& from, const std::uint8_t* in, const RecordLayout& to,
                   std::uint8_t* out, Field& misfit) {
  std::memset(out, 0, to.recordSize);
  for (const FieldSpec& source : from.fields) {
    const FieldSpec& target = FieldOf(to, source.field);
    if (source.kind != K::integer || source.width == target.width) {
      // The copy uses the source's width, so fields other than integers must be equally wide in
      // both layouts.
      std::memcpy(out + target.offset, in + source.offset, source.width);
      continue;
    }
    Integer value = LoadInteger(in + source.offset, source.width);
    if (!value.fits) {
      misfit = source.field;
      return false;
    }
    StoreInteger(out + target.offset, target.width, value.value);
  }
  return true;
}

// All or nothing: out is empty after any failure, and problem is set only then. in and out must be
// different vectors, as out is cleared before in is read. Three records of 150 bytes (450) become
// 414 bytes.
bool ConvertLinux64File(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                        std::string& problem) {
  const std::size_t size = kLinux64Layout.recordSize;
  out.clear();
  if (in.empty()) {
    problem = "the file is empty";
    return false;
  }
  // For 400 bytes the remainder is 100 and 400 / 150 is 2, so record 3 is reported as cut short.
  // Past this test each step of the loop has 150 bytes to read.
  if (in.size() % size != 0) {
    problem = std::to_string(in.size()) + " bytes are no whole number of 150-byte records" +
              " (record " + std::to_string(in.size() / size + 1) + " is cut short)";
    return false;
  }
  StoredRecord record;
  for (std::size_t k = 0; k * size < in.size(); ++k) {
    Field misfit = Field::name;
    if (!ConvertRecord(kLinux64Layout, in.data() + k * size, kDosLayout, record.data(), misfit)) {
      problem = "record " + std::to_string(k + 1) + ": its " + FieldName(misfit) +
                " does not fit 32 bits (is this a 150-byte file?)";
      out.clear();
      return false;
    }
    out.insert(out.end(), record.begin(), record.end());
  }
  return true;
}

// Names the three fields whose widths differ between the layouts, the only ones ConvertRecord can
// report as a misfit; the others share a general word.
const char* FieldName(Field field) {
  switch (field) {
    case F::epochRev: return "revolution";
    case F::lastUpdate: return "last update";
    case F::catalogNumber: return "catalog number";
    case F::name:
    case F::reserved17:
    case F::epochYear:
    case F::epochDay:
    case F::epochTime:
    case F::inclination:
    case F::raan:
    case F::eccentricity:
    case F::argPerigee:
    case F::meanAnomaly:
    case F::reserved76:
    case F::meanMotion:
    case F::decayRate:
    case F::radio:
    case F::step:
    case F::elementSet:
    case F::tail: break;
  }
  return "field";
}

// Judges whether the bytes make sense when read in this layout. With wrong offsets, numbers are
// put together from parts of other fields and tend to fall outside these ranges or 32 bits. A NaN
// in a tested real fails too, as each test asks for a comparison to be true.
bool PlausibleRecord(const RecordLayout& layout, const std::uint8_t* stored) {
  SatRecord r;
  if (!DecodeRecord(layout, stored, r)) return false;
  // The stored year is read again because r.epochYear has already been through YearAsRead, which
  // would turn a valid 18 into 1918.
  std::uint16_t year = LoadU16(stored + FieldOf(layout, Field::epochYear).offset);
  return PlausibleYear(year) && r.epochDay >= 1.0 && r.epochDay < 368.0 &&
         Within(r.inclination, 0.0, 180.0) && r.eccentricity >= 0.0 && r.eccentricity < 1.0 &&
         Within(r.meanMotion, 0.05, 20.0) && r.catalogNumber >= 1 &&
         r.catalogNumber <= kLargestCatalog;
}

bool FirstRecordsPlausible(const RecordLayout& layout, std::span<const std::uint8_t> bytes) {
  // Only whole records count; bytes left over at the end are ignored. Fewer bytes than one record
  // give a count of 0, and so false.
  std::size_t count = bytes.size() / layout.recordSize;
  if (count > kMaxProbed) count = kMaxProbed;
  for (std::size_t k = 0; k < count; ++k) {
    if (!PlausibleRecord(layout, bytes.data() + k * layout.recordSize)) return false;
  }
  return count > 0;
}

const RecordLayout& DetectLayout(std::span<const std::uint8_t> bytes) {
  return DetectLayoutOfStart(bytes, bytes.size());
}

// start may be just the beginning of the file, so the size is given separately; 1200 bytes are
// enough to probe eight wide records. Size alone cannot decide: 3450 bytes are 25 records of 138
// or 23 of 150. The wide layout is chosen only when its reading is plausible and the 138-byte one
// is not, so any doubt, an empty file included, gives kDosLayout.
const RecordLayout& DetectLayoutOfStart(std::span<const std::uint8_t> start, std::size_t fileSize) {
  const std::size_t wide = kLinux64Layout.recordSize;
  if (fileSize == 0 || fileSize % wide != 0) return kDosLayout;
  if (FirstRecordsPlausible(kLinux64Layout, start) && !FirstRecordsPlausible(kDosLayout, start)) {
    return kLinux64Layout;
  }
  return kDosLayout;
}

}  // namespace satdb
