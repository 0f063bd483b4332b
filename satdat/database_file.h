// SPDX-License-Identifier: GPL-2.0-or-later
// A database file as satdat reads it: in the layout KEPSRV reads it in, named for the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "satdb/record_layout.h"
#include "satdb/sat_record.h"

namespace satdat {

// Reads the database file at path whole and finds its layout as KEPSRV would. False, with
// "satdat COMMAND: cannot read PATH: why" on standard error, when it cannot be read.
[[nodiscard]] bool ReadDatabaseFile(const std::string& command, const std::string& path,
                                    std::vector<std::uint8_t>& bytes,
                                    const satdb::RecordLayout*& layout);

// "DB: read as 150-byte records (the layout of the BBS's 64-bit Linux updater)", or the same
// with "138-byte records".
std::string LayoutNote(const std::string& path, const satdb::RecordLayout& layout);

// Empty when the file's first records read as satellites in layout (or the file is empty);
// otherwise the warning to give before anything of the file is shown, suggesting
// convert-linfbb64 where the size would allow 150-byte records.
std::string ImplausibleNote(const std::string& path, const std::vector<std::uint8_t>& bytes,
                            const satdb::RecordLayout& layout);

// The whole records of bytes, a file of layout, in the 138-byte layout, each field in its
// place. False, with problem set, when the size is no whole number of records or a 150-byte
// record holds a value that does not fit 32 bits.
[[nodiscard]] bool ToDosRecords(const std::vector<std::uint8_t>& bytes,
                                const satdb::RecordLayout& layout,
                                std::vector<satdb::StoredRecord>& records, std::string& problem);

}  // namespace satdat
