// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the timing catalogue into a folder: the database, the same satellites as three-line
// element sets, and the texts that the timed searches look for.
//
//   kepsrv_make_catalogue FOLDER [COUNT [recent|low|geostationary]]  (COUNT defaults to 100000)
//
// With "low" or "geostationary", every orbit is of that kind, and with "recent" of the usual
// kinds; with each of them every epoch lies in the 20 days before 2018-01-21, so that every
// satellite is predicted from 2018-01-21 on.
//
//   SATEL.DAT     COUNT records of 138 bytes, in name order
//   tle.txt       per satellite its name line and the two element lines, each ending CR LF
//   names.txt     1000 names, one a line: the odd lines held, the even lines not
//   catalogs.txt  1000 catalog numbers in decimal, the same way
// The same COUNT gives the same files on every run and every machine.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalogue.h"
#include "formats/nasa_tle.h"

namespace {

constexpr std::size_t kDefaultCount = 100000;
constexpr std::size_t kQueryCount = 1000;
constexpr std::uint64_t kCatalogueSeed = 20180120;
constexpr std::uint64_t kNameSeed = 1;
constexpr std::uint64_t kCatalogSeed = 2;

[[nodiscard]] bool WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string ElementSets(const std::vector<satdb::SatRecord>& records) {
  std::string text;
  for (const satdb::SatRecord& record : records) {
    // As the server reads the record back: a two-digit year counts from 1900.
    satdb::SatRecord read = satdb::DecodeSatRecord(satdb::EncodeSatRecord(record));
    for (const std::string& line : formats::NasaTleLines(read)) {
      text += line;
      text += "\r\n";
    }
  }
  return text;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

bool ParseCount(std::string_view text, std::size_t& count) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count > 0;
}

}  // namespace

bool ParseMix(std::string_view text, bench::OrbitMix& mix) {
  if (text == "recent") {
    mix = bench::OrbitMix::recentUsual;
  } else if (text == "low") {
    mix = bench::OrbitMix::recentLow;
  } else if (text == "geostationary") {
    mix = bench::OrbitMix::recentGeostationary;
  } else {
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  std::size_t count = kDefaultCount;
  bench::OrbitMix mix = bench::OrbitMix::usual;
  if (argc < 2 || argc > 4 || (argc >= 3 && !ParseCount(argv[2], count)) ||
      (argc == 4 && !ParseMix(argv[3], mix))) {
    std::fprintf(stderr, "usage: %s FOLDER [COUNT [recent|low|geostationary]]\n", argv[0]);
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/";
  bench::Catalogue catalogue = bench::MakeCatalogue(count, kCatalogueSeed, mix);
  std::vector<std::uint8_t> database = bench::DatabaseBytes(catalogue.records);
  std::string_view databaseBytes(reinterpret_cast<const char*>(database.data()), database.size());
  bool written = WriteFile(folder + "SATEL.DAT", databaseBytes) &&
                 WriteFile(folder + "tle.txt", ElementSets(catalogue.records)) &&
                 WriteFile(folder + "names.txt",
                           Lines(bench::NameQueries(catalogue, kQueryCount, kNameSeed))) &&
                 WriteFile(folder + "catalogs.txt",
                           Lines(bench::CatalogQueries(catalogue, kQueryCount, kCatalogSeed)));
  if (!written) {
    std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
