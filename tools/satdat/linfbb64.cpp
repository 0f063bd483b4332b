// SPDX-License-Identifier: GPL-2.0-or-later
// The 150-byte records of the BBS's 64-bit Linux updater, converted to the 138-byte layout.
#include "tools/satdat/linfbb64.h"

#include "satdb/record_layout.h"

namespace satdat {

// Turns a whole file of 150-byte records into 138-byte ones, checking the size first and then
// converting record by record, all or nothing.
bool ConvertLinFbb64(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                     std::string& problem) {
  out.clear();
  if (in.empty()) {
    problem = "the file is empty";
    return false;
  }
  // With 310 bytes the remainder is 10, and 310 / 150 + 1 names record 3 as the one cut short.
  if (in.size() % kLinFbb64RecordSize != 0) {
    problem = std::to_string(in.size()) + " bytes are no whole number of 150-byte records" +
              " (record " + std::to_string(in.size() / kLinFbb64RecordSize + 1) + " is cut short)";
    return false;
  }
  satdb::StoredRecord record;
  for (std::size_t k = 0; k * kLinFbb64RecordSize < in.size(); ++k) {
    // The starting value is only a placeholder; it is read only when the conversion fails.
    satdb::Field misfit = satdb::Field::name;
    if (!satdb::ConvertRecord(satdb::kLinux64Layout, in.data() + k * kLinFbb64RecordSize,
                              satdb::kDosLayout, record.data(), misfit)) {
      problem = "record " + std::to_string(k + 1) + ": its " + satdb::FieldName(misfit) +
                " does not fit 32 bits (is this a 150-byte file?)";
      // Drops the records converted before the fault.
      out.clear();
      return false;
    }
    out.insert(out.end(), record.begin(), record.end());
  }
  return true;
}

}  // namespace satdat
