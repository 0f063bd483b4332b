// SPDX-License-Identifier: GPL-2.0-or-later
// A database file as satdat reads it: in the layout KEPSRV reads it in, named for the user.
#include "satdat/database_file.h"

#include <cstring>

#include "platform/byte_reader.h"
#include "platform/terminal.h"

namespace satdat {

namespace {

// Loads a database file into memory, lets its bytes decide the layout, and words the notes a user
// gets about that choice. ReadDatabaseFile comes first; the bytes and layout it gives are what the
// other functions take. They tell layouts apart by address, not by content, so pass on the
// reference to satdb's own object: a copy of the DOS layout would be taken for the Linux one.
constexpr std::size_t kPieceSize = 1 << 16;

// The regular file at path read whole; a FIFO or a device is refused, not waited on.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  platform::ByteReader reader;
  if (!platform::OpenByteReader(reader, path, reason)) return false;
  platform::PieceRead read;
  do {
    std::size_t had = bytes.size(), count = 0;
    // Grows by a full piece, then shrinks to what was read, so had is the true end each time.
    // Pieces of 65536 and 4464 bytes take the size to 65536, 131072 and finally 70000.
    bytes.resize(had + kPieceSize);
    // The address is taken anew for each piece, because resize may move the bytes.
    read = platform::ReadPiece(reader, reinterpret_cast<char*>(bytes.data() + had), kPieceSize,
                               count, reason);
    bytes.resize(had + count);
  } while (read == platform::PieceRead::piece);
  platform::CloseByteReader(reader);
  return read == platform::PieceRead::ended;
}

}  // namespace

bool ReadDatabaseFile(const std::string& command, const std::string& path,
                      std::vector<std::uint8_t>& bytes, const satdb::RecordLayout*& layout) {
  std::string reason;
  if (!ReadWhole(path, bytes, reason)) {
    platform::PrintError("satdat " + command + ": cannot read " + path + ": " + reason);
    return false;
  }
  // Set only after a successful read; on failure the caller's pointer stays as it was.
  layout = &satdb::DetectLayout(bytes);
  return true;
}

std::string LayoutNote(const std::string& path, const satdb::RecordLayout& layout) {
  std::string whose = &layout == &satdb::kDosLayout ? "the DOS BBS, satdat and KEPSRV"
                                                    : "the BBS's 64-bit Linux updater";
  return path + ": read as " + layout.name + " records (the layout of " + whose + ")";
}

std::string ImplausibleNote(const std::string& path, const std::vector<std::uint8_t>& bytes,
                            const satdb::RecordLayout& layout) {
  if (bytes.empty() || satdb::FirstRecordsPlausible(layout, bytes)) return {};
  std::string note =
      path + ": its first records do not read as satellites in the " + layout.name + " layout";
  // The size is only a hint: 300 bytes bring the suggestion and 276 do not, but 20700 is a
  // multiple of both 138 and 150.
  if (&layout == &satdb::kDosLayout && bytes.size() % satdb::kLinux64Layout.recordSize == 0) {
    note += "; if the BBS's 64-bit Linux updater wrote it, try satdat convert-linfbb64";
  }
  return note;
}

bool ToDosRecords(const std::vector<std::uint8_t>& bytes, const satdb::RecordLayout& layout,
                  std::vector<satdb::StoredRecord>& records, std::string& problem) {
  records.clear();
  std::vector<std::uint8_t> narrow;
  // Points at whichever buffer holds 138-byte records, so bytes already in that layout are not
  // copied an extra time.
  const std::vector<std::uint8_t>* dos = &bytes;
  if (&layout != &satdb::kDosLayout) {
    if (!satdb::ConvertLinux64File(bytes, narrow, problem)) return false;
    dos = &narrow;
  }
  if (dos->size() % satdb::kRecordSize != 0) {
    problem = std::to_string(dos->size()) + " bytes are no whole number of 138-byte records";
    return false;
  }
  records.resize(dos->size() / satdb::kRecordSize);
  // Copies all records as one block, which relies on a StoredRecord being exactly kRecordSize
  // bytes. Skipped when empty, as data() may then be null, which memcpy does not allow even for a
  // length of 0.
  if (!records.empty()) std::memcpy(records.data(), dos->data(), dos->size());
  return true;
}

}  // namespace satdat
