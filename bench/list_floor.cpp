// SPDX-License-Identifier: GPL-2.0-or-later
// The floor of the satellite list beside kepsrv in make bench: a program that writes the same
// parts byte for byte from a database of 138-byte records, each part appended to the import
// file in one write with a record file made before it and removed after it, as a run that
// can be killed must, and nothing else: no configuration, no message, no log, no checks.
//
//   kepsrv_list_floor SATEL.DAT HEADER CALLSIGN LIMIT    (appends to MAIL.IN)
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRecord = 138;

void Padded(std::string& out, long long value, std::size_t width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) out.append(width - length, ' ');
  out.append(digits, length);
}

void Two(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// Days from 1970-01-01 of a Gregorian date (Howard Hinnant's days_from_civil).
long long DaysOf(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void DateOf(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// The row of one record, CR LF ended; the name's length.
std::size_t Row(std::string& out, unsigned long tally, const std::uint8_t* r) {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::uint16_t year;
  double day;
  std::int32_t catalog;
  std::memcpy(&year, r + 18, 2);
  std::memcpy(&day, r + 20, 8);
  std::memcpy(&catalog, r + 126, 4);
  if (year < 1900) year = static_cast<std::uint16_t>(year + 1900);
  if (year < 1957) year = static_cast<std::uint16_t>(year + 100);
  const double whole = std::trunc(day);
  const auto seconds = static_cast<int>(std::nearbyint((day - whole) * 86400.0));
  long long y;
  unsigned m, d;
  DateOf(DaysOf(year, 1, 1) - 1 + static_cast<long long>(whole), y, m, d);
  Padded(out, static_cast<long long>(tally), 5);
  out += ": ";
  Padded(out, catalog, 7);
  out += ' ';
  Two(out, static_cast<int>(d));
  out += ' ';
  out.append(kMonths + 3 * (m - 1), 3);
  out += ' ';
  Two(out, static_cast<int>(y / 100));
  Two(out, static_cast<int>(y % 100));
  out += ' ';
  Two(out, seconds / 3600);
  out += ':';
  Two(out, seconds / 60 % 60);
  out += ':';
  Two(out, seconds % 60);
  out += "z ";
  std::size_t length = 17;
  while (length > 0 && r[length - 1] <= 32) --length;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(r[i]);
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  out += "\r\n";
  return length;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string header = argv[2], callsign = argv[3];
  const long limit = std::strtol(argv[4], nullptr, 10);
  const int in = ::open(argv[1], O_RDONLY);
  if (in < 0) return 1;
  const off_t size = ::lseek(in, 0, SEEK_END);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (::pread(in, bytes.data(), bytes.size(), 0) != size) return 1;
  ::close(in);
  const int mail = ::open("MAIL.IN", O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (mail < 0) return 1;
  const std::size_t count = bytes.size() / kRecord;
  std::string part;
  unsigned long tally = 0, number = 0;
  for (std::size_t next = 0; next < count;) {
    part.clear();
    part += header + "\r\n" + callsign + " BBS Satellite List: Part " + std::to_string(++number) +
            "\r\n\r\nTally: Catalog Date        Time      Name\r\n" +
            "~~~~~: ~~~~~~~ ~~~~~~~~~~~ ~~~~~~~~~ ~~~~\r\n";
    long counted = 72;
    do {
      counted += static_cast<long>(Row(part, ++tally, bytes.data() + next++ * kRecord)) + 11;
    } while (counted < limit && next < count);
    part += "\r\nBest wishes from the KEPSRV server at " + callsign + "\r\n/EX\r\n#\r\n";
    const int record = ::open("FLOOR.MSG", O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (record < 0) return 1;
    const std::string note = std::to_string(number) + " " + std::to_string(part.size()) + "\n";
    if (::write(record, note.data(), note.size()) < 0) return 1;
    ::close(record);
    if (::write(mail, part.data(), part.size()) != static_cast<ssize_t>(part.size())) return 1;
    ::unlink("FLOOR.MSG");
  }
  ::close(mail);
  return 0;
}
